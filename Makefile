# make run   install what is missing, build, open Pagewright on the sample age
# make test  install what is missing, build both trees, run every test
# make golden rewrite tests/fixtures/golden from the sample generator, after
#             a deliberate change of the sample age or of a written form
#
# build/      everything, with the Qt programs
# build-asan/ the library, KorvaneNet, the decompiler and the console tools
#             under AddressSanitizer and UndefinedBehaviorSanitizer
# build-tsan/ Korvane, KorvaneNet and KorvaneNet's tests under ThreadSanitizer

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
# ThreadSanitizer needs a narrow address layout; some kernels randomise more
# bits than it can map around, so its tests run without randomisation where
# the kernel lets us turn it off.
NO_ASLR := $(shell setarch $$(uname -m) -R true 2>/dev/null && echo setarch $$(uname -m) -R)

.PHONY: all deps build build-asan build-tsan test run golden clean

all: build

deps:
	@sh scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKV_WITH_QT=OFF -DKV_SANITIZE=ON

$(TSAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE_THREAD=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-tsan: deps $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j $(JOBS)

test: build build-asan build-tsan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 600
	$(NO_ASLR) ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) --timeout 600

run: build
	@sh scripts/run.sh $(BUILD)

golden: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target make-sample-age -j $(JOBS)
	rm -rf tests/fixtures/golden
	$(BUILD)/bin/make-sample-age --golden tests/fixtures/golden >/dev/null

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
