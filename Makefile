# Front door of the project: every command installs what is missing, then builds.
BUILD ?= build
JOBS  ?= $(shell nproc)
ARGS  ?=

.PHONY: all deps configure build game play test validate-e2e bench soak sanitize fuzz contact-sheet art install package clean web web-play web-bench

all: build

deps:
	@tools/install-deps.sh

# The build folder is configured once; afterwards the build itself re-runs CMake when a CMakeLists.txt
# changes. A changed package list installs what it added and configures again (new packages may be found).
$(BUILD)/.deps-checked: tools/install-deps.sh
	@tools/install-deps.sh
	@mkdir -p $(BUILD) && touch $@

$(BUILD)/.configured: $(BUILD)/.deps-checked
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > $(BUILD).configure.log 2>&1 \
	    || { cat $(BUILD).configure.log; exit 1; }
	@rm -f $(BUILD).configure.log
	@touch $@

# Configures again whatever the folder holds.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > $(BUILD).configure.log 2>&1 \
	    || { cat $(BUILD).configure.log; exit 1; }
	@rm -f $(BUILD).configure.log
	@touch $(BUILD)/.configured

build: $(BUILD)/.configured
	@cmake --build $(BUILD) -j$(JOBS)

# Only the game, for playing: the tests and benchmarks are left for `make build`.
game: $(BUILD)/.configured
	@cmake --build $(BUILD) -j$(JOBS) --target noodlemarch

play: game
	./$(BUILD)/noodlemarch $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The end-to-end tests against a program that checks the whole world after every frame and stops
# at the first broken rule, built in a folder of its own.
VALIDATE_BUILD ?= build-validate
$(VALIDATE_BUILD)/.configured: $(BUILD)/.deps-checked
	@cmake -S . -B $(VALIDATE_BUILD) -DCMAKE_BUILD_TYPE=Release -DNOODLE_VALIDATE_WORLD=ON \
	    > $(VALIDATE_BUILD).configure.log 2>&1 || { cat $(VALIDATE_BUILD).configure.log; exit 1; }
	@rm -f $(VALIDATE_BUILD).configure.log
	@touch $@

validate-e2e: $(VALIDATE_BUILD)/.configured
	@cmake --build $(VALIDATE_BUILD) -j$(JOBS) --target noodle_e2e_tests
	@cd $(VALIDATE_BUILD) && ctest --output-on-failure -j$(JOBS) -L e2e

# Every benchmark, the soak among them; each goal's verdict comes last, one `bench:` line per goal.
bench: build
	./$(BUILD)/noodle_bench $(ARGS)

# Only the soak: 30,000 headless game frames, the memory sampled as they go, judged at the end.
soak: build
	./$(BUILD)/noodle_bench --benchmark_filter='^BM_Soak' $(ARGS)

# The game, its files, a desktop entry and its icon under $(PREFIX) (bin/, share/).
PREFIX ?= /usr/local
install: game
	@cmake --build $(BUILD) -j$(JOBS) --target icons
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the game in $(BUILD)/ (installs under /usr).
package: game
	@cmake --build $(BUILD) -j$(JOBS) --target icons
	@cd $(BUILD) && cpack -G DEB

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow
# included) and the world checked after every frame, in its own folder: any finding fails the test
# that ran into it.
SANITIZE_BUILD ?= build-sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOODLE_SANITIZE=ON -DNOODLE_VALIDATE_WORLD=ON \
	    > $(SANITIZE_BUILD).configure.log 2>&1 || { cat $(SANITIZE_BUILD).configure.log; exit 1; }
	@rm -f $(SANITIZE_BUILD).configure.log
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS)

# Each libFuzzer harness of fuzz/ for FUZZ_SECONDS seconds (clang, in its own folder).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@tools/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOODLE_SANITIZE=ON \
	    -DNOODLE_FUZZ=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
	    > $(FUZZ_BUILD).configure.log 2>&1 || { cat $(FUZZ_BUILD).configure.log; exit 1; }
	@rm -f $(FUZZ_BUILD).configure.log
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_script fuzz_store fuzz_options fuzz_numbers fuzz_utf8
	@FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh $(FUZZ_BUILD)

# PNGs of both texture atlas sheets as packed, with an index of every texture.
contact-sheet: build
	./$(BUILD)/tools/contact_sheet $(BUILD)/contact-sheet

# The pictures in assets/art/ and the nickname list, made again from tools/art and tools/nicknames.
art: $(BUILD)/.configured
	@cmake --build $(BUILD) --target art -j$(JOBS)

# The browser build: the served files in $(WEB_OUT) (index.html is the page), objects in $(WEB_OBJ).
# `make web-play WEB_HOST=0.0.0.0` serves it to the whole network (a phone on the same Wi-Fi).
WEB_OUT  ?= build-web
WEB_OBJ  ?= build-web-obj
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080

web: $(BUILD)/.deps-checked
	@tools/web/build.sh $(WEB_OBJ) $(WEB_OUT) $(JOBS)

web-play: web
	@WEB_HOST=$(WEB_HOST) WEB_PORT=$(WEB_PORT) node tools/web/serve.js $(WEB_OUT)

# The browser build's budgets: download size, start-up to the menu, a game frame beside the desktop's.
web-bench: web game
	@tools/web/install-npm.sh
	@node tools/web/budget.js bench $(WEB_OUT) $(BUILD)/noodlemarch

clean:
	rm -rf $(BUILD) $(VALIDATE_BUILD) $(WEB_OUT) $(WEB_OBJ)
