# make run   install what is missing, build, open Pagewright on the sample age
# make test  install what is missing, build the trees, run every test, then
#            every fuzz target for 10 seconds
# make golden rewrite tests/fixtures/golden from the sample generator, after
#             a deliberate change of the sample age or of a written form
# make fuzz  build the fuzz targets and run each for FUZZ_SECONDS (default 60),
#            FUZZ_JOBS (default 4) at a time; see docs/fuzzing.md
#
# build/      everything, with the Qt programs
# build-asan/ the library, KorvaneNet, the decompiler and the console tools
#             under AddressSanitizer and UndefinedBehaviorSanitizer, with the
#             fuzz targets as replay programs
# build-tsan/ Korvane, KorvaneNet and KorvaneNet's tests under ThreadSanitizer
# build-fuzz/ the fuzz targets for libFuzzer (clang) and what they use; the
#             grown corpus and any findings stay in build-fuzz/fuzz/

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
# ThreadSanitizer needs a narrow address layout; some kernels randomise more
# bits than it can map around, so its tests run without randomisation where
# the kernel lets us turn it off.
NO_ASLR := $(shell setarch $$(uname -m) -R true 2>/dev/null && echo setarch $$(uname -m) -R)

.PHONY: all deps deps-fuzz build build-asan build-tsan build-fuzz test fuzz fuzz-check run golden clean

all: build

deps:
	@sh scripts/install-deps.sh

deps-fuzz:
	@sh scripts/install-deps.sh fuzz

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKV_WITH_QT=OFF -DKV_SANITIZE=ON

$(TSAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE_THREAD=ON

# -O1 keeps asserts and is what libFuzzer runs fastest at under the sanitizers.
$(FUZZ_BUILD)/CMakeCache.txt: | deps deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	    -DKV_WITH_QT=OFF -DKV_SANITIZE=ON -DKV_FUZZ=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-tsan: deps $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j $(JOBS)

build-fuzz: deps deps-fuzz $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) --target fuzz-targets -j $(JOBS)

test: build build-asan build-tsan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 600
	$(NO_ASLR) ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) --no-print-directory fuzz-check

fuzz-check: build-fuzz
	FUZZ_SECONDS=10 ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure -j $(FUZZ_JOBS) \
	    --timeout 600

fuzz: build-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure \
	    -j $(FUZZ_JOBS) --timeout $$(( $(FUZZ_SECONDS) * 2 + 600 )); \
	    status=$$?; cat $(FUZZ_BUILD)/fuzz/logs/summary-*.txt 2>/dev/null; exit $$status

run: build
	@sh scripts/run.sh $(BUILD)

golden: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target make-sample-age -j $(JOBS)
	rm -rf tests/fixtures/golden
	$(BUILD)/bin/make-sample-age --golden tests/fixtures/golden >/dev/null

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
