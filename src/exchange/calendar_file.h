// The week's plan as an iCalendar file (RFC 5545) for the calendar of a phone or a desktop:
// UTF-8, CR LF, one all-day event per dish on a day. libical writes it, folding its lines at
// 75 octets between characters and escaping the texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/plan.h"
#include "tui/console.h"

namespace exchange {

// VERSION:2.0, a PRODID, and per entry of the plan an event: DTSTART;VALUE=DATE its day and
// DTEND the day after, SUMMARY the dish's trimmed name, DESCRIPTION its genre, book and page
// and ingredients (a line each, left out when blank), DTSTAMP the given UTC time, and a UID
// made of the day and the name, not the number, which renumbering changes: a calendar that
// reads the file again updates its events. A second dish of the same name on the same day
// gets a UID of its own. Nothing (nullopt) when libical, loaded at the first call, cannot be.
std::optional<std::string> CalendarFile(const std::vector<store::PlannedDish>& plan, const tui::DateTime& utc_stamp);

}  // namespace exchange
