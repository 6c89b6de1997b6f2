# Front door of the project: every command installs what is missing, then builds.
BUILD ?= build
JOBS  ?= $(shell nproc)
ARGS  ?=

.PHONY: all deps configure build game play test bench contact-sheet art clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > $(BUILD).configure.log 2>&1 \
	    || { cat $(BUILD).configure.log; exit 1; }
	@rm -f $(BUILD).configure.log

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Only the game, for playing: the tests and benchmarks are left for `make build`.
game: configure
	@cmake --build $(BUILD) -j$(JOBS) --target noodlemarch

play: game
	./$(BUILD)/noodlemarch $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	./$(BUILD)/noodle_bench $(ARGS)

# PNGs of both texture atlas sheets as packed, with an index of every texture.
contact-sheet: build
	./$(BUILD)/tools/contact_sheet $(BUILD)/contact-sheet

clean:
	rm -rf $(BUILD)
