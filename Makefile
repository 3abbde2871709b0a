# Every target does all of its own set-up, so each works on a fresh checkout.

export PATH := $(CURDIR)/.venv/bin:$(PATH)

BIN := .venv/bin
VENV := .venv/.ready
CORES := $(shell getconf _NPROCESSORS_ONLN)
CONFIGURE := $(BIN)/cmake -G Ninja --log-level=WARNING -DCMAKE_BUILD_TYPE=Release
CXX_FILES = $(shell find src tests bench -name '*.h' -o -name '*.cpp')

RUN_PACKAGES := g++ ccache libgtest-dev libgmock-dev libgl1 libgl1-mesa-dri libmtdev1 xclip
TEST_PACKAGES := xvfb xdotool
ASSET_PACKAGES := fonts-noto-cjk fonts-noto-core libegl1

.PHONY: run build test test-packages sanitize lint format bench assets clean demo package

run: build
	$(BIN)/python -m Quen5Code

# The game against the stand-in server on loopback, with a player to log in as.
demo: build
	PYTHONPATH=tests $(BIN)/python -m support.demo

build: build/dev/build.ninja
	@$(BIN)/cmake --build build/dev

test: build test-packages
	build/dev/tests/core/core_tests --gtest_brief=1
	$(BIN)/pytest --quiet --numprocesses=auto --maxprocesses=4

# The wheel, installed into an environment of its own outside the checkout, plays a round.
package: build test-packages
	scripts/check-package

sanitize: sanitize-address,undefined sanitize-thread

sanitize-%: $(VENV)
	$(CONFIGURE) -B build/$* -DQUENVALOR_DEVELOP=ON -DQUENVALOR_MODULES=OFF -DQUENVALOR_SANITIZE=$*
	$(BIN)/cmake --build build/$* --target core_tests
	build/$*/tests/core/core_tests --gtest_brief=1

# `make lint TIDY="src/a.cpp src/b.cpp"` gives the slow check only those files.
TIDY ?= $(filter src/%.cpp,$(CXX_FILES))
lint: build/dev/build.ninja
	$(BIN)/ruff check --quiet
	$(BIN)/ruff format --quiet --check
	@$(BIN)/clang-format --dry-run --Werror $(CXX_FILES)
	@printf '%s\n' $(TIDY) | xargs -n 1 -P $(CORES) $(BIN)/clang-tidy --quiet -p build/dev

format: $(VENV)
	$(BIN)/ruff check --quiet --fix-only
	$(BIN)/ruff format --quiet
	@$(BIN)/clang-format -i $(CXX_FILES)

bench: build test-packages
	build/dev/bench/engine_bench
	$(BIN)/python bench/app_bench.py

# The output is committed. `make assets ONLY="cards sounds"` remakes only those groups.
assets: $(VENV)
	@scripts/setup packages $(ASSET_PACKAGES)
	$(BIN)/python -m pip install --quiet --disable-pip-version-check -r tools/requirements.txt
	$(BIN)/python -m tools.make_assets $(ONLY)

clean:
	rm -rf build dist
	find Quen5Code -name '*.so' -delete

test-packages:
	@scripts/setup packages $(TEST_PACKAGES)

build/dev/build.ninja: | $(VENV)
	$(CONFIGURE) -B build/dev -DQUENVALOR_DEVELOP=ON -DPython_EXECUTABLE=$(CURDIR)/$(BIN)/python

$(VENV): requirements.txt pyproject.toml
	scripts/setup packages $(RUN_PACKAGES)
	scripts/setup venv
	touch $@
