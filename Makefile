# make run   installs what is missing, builds and starts Orvandel
# make test  installs what is missing, builds (sanitizers on) and runs every test
# make bench builds the release tree and runs the benchmarks
# make fuzz  builds the sanitizer tree and runs each fuzzer for FUZZ_SECONDS
# make learning-assets makes the samples' recordings and the guides' pictures again from their sources

JOBS ?= $(shell nproc)
# Real-time play and record through JACK's dummy driver, alone after the other tests.
SOAK_SECONDS ?= 30
ASAN_DIR := build/asan
RELEASE_DIR := build/release
CMAKE_FLAGS := -G Ninja -Wno-dev

.PHONY: run test bench fuzz deps release asan clean learning-assets

deps:
	./scripts/install-deps

release: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_BUILD_BENCHMARKS=OFF
	cmake --build $(ASAN_DIR) -j $(JOBS)

run: release
	./$(RELEASE_DIR)/app/orvandel

test: asan release
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS) -LE release
	cd $(RELEASE_DIR) && ctest --output-on-failure -j $(JOBS) -L release
	cd $(RELEASE_DIR) && ORV_SOAK_SECONDS=$(SOAK_SECONDS) ctest --output-on-failure -L soak

bench: release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target orvandel_wave_timing
	./scripts/run-benchmarks $(RELEASE_DIR)

FUZZ_SECONDS ?= 300
FUZZERS := client_message server_message mcp_line

fuzz: asan
	for fuzzer in $(FUZZERS); do \
	    found=$(ASAN_DIR)/ai_connect/fuzz-found/$$fuzzer; mkdir -p $$found; \
	    $(ASAN_DIR)/fuzz/fuzz_$$fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -artifact_prefix=$$found/ \
	        $$found ai_connect/tests/fuzz/corpus/$$fuzzer || exit 1; \
	done

learning-assets:
	./scripts/install-deps --assets
	cmake -S . -B $(ASAN_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_BUILD_BENCHMARKS=OFF
	BUILD=$(ASAN_DIR) ./scripts/make-learning-assets

clean:
	rm -rf build
