# make run   installs what is missing, builds and starts Orvandel
# make test  installs what is missing, builds (sanitizers on) and runs every test
# make bench builds the release tree and runs the benchmarks

JOBS ?= $(shell nproc)
ASAN_DIR := build/asan
RELEASE_DIR := build/release
CMAKE_FLAGS := -G Ninja -Wno-dev

.PHONY: run test bench deps release asan clean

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

bench: release
	./scripts/run-benchmarks $(RELEASE_DIR)

clean:
	rm -rf build
