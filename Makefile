# Entry points for people: `make run` and `make test`. CMake does the building.

PACKAGES := cmake ninja-build g++ pkg-config libsqlite3-dev libncurses-dev \
            libgtest-dev libgmock-dev tmux sqlite3 \
            man-db groff-base dpkg-dev libical-dev libkakasi2-dev kakasi-dic
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
# Where `make install` puts bansan; DESTDIR is put in front of it (for packagers).
PREFIX   ?= /usr/local
DESTDIR  ?=
RELEASE  := build/release
RECORD   := $(RELEASE)/install_record.txt

.PHONY: all deps build run test bench clean install uninstall deb

all: build

# Installs missing Debian packages when run as root, otherwise names them.
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing || exit 1; \
	  else \
	    echo "Missing Debian packages. Install them with:"; \
	    echo "  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

build: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBANSAN_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS)

run: build
	@sh tools/make-demo.sh build/release/bansan demo
	@cd demo && ../build/release/bansan

test: deps
	@cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBANSAN_SANITIZE=ON >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@cd build/asan && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBANSAN_TESTS=OFF -DBANSAN_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@sh bench/run.sh build/bench

# The install keeps a record of the files it put in place and the folders it created
# (DESTDIR included); uninstall removes exactly those, the folders only when empty.
install: build
	@BANSAN_INSTALL_RECORD="$(CURDIR)/$(RECORD)" DESTDIR="$(DESTDIR)" \
	  cmake --install $(RELEASE) --prefix "$(PREFIX)"

uninstall:
	@if [ ! -f $(RECORD) ]; then \
	  echo "Nothing to uninstall: no install is recorded in $(RECORD)."; exit 1; \
	fi
	@sed -n 's/^f //p' $(RECORD) | while IFS= read -r f; do \
	  if [ -e "$$f" ] || [ -L "$$f" ]; then rm -f "$$f" && echo "-- Removed: $$f"; fi; \
	done
	@sed -n 's/^d //p' $(RECORD) | while IFS= read -r d; do rmdir "$$d" 2>/dev/null || true; done
	@rm -f $(RECORD)

# The Debian package, built from the release build; it installs under /usr.
deb: build
	@cd $(RELEASE) && cpack -G DEB >/dev/null
	@ls $(RELEASE)/bansan_*.deb

clean:
	rm -rf build
