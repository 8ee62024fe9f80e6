# Plenko: `make run` builds and starts the application, `make test` checks the formatting, then builds and
# runs every test (once plainly, once under AddressSanitizer and UndefinedBehaviorSanitizer).
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test check-format format test-plain test-sanitized bench clean

all: build

deps:
	@./scripts/install-packages

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

run: build
	./build/plenko

test-plain: build
	cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# LeakSanitizer's exit scan now and then crashes its own tracer ("Tracer caught signal 11") after every test
# passed: a test that fails is run once more, and one that fails twice fails the run.
test-sanitized: deps
	cmake -S . -B build/sanitized -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLENKO_SANITIZE=ON -DPLENKO_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build build/sanitized -j $(JOBS)
	cd build/sanitized && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --repeat until-pass:2 -j $(JOBS)

check-format: deps
	@./scripts/check-format

format: deps
	@./scripts/check-format --fix

test: check-format test-plain test-sanitized

bench: build
	@for b in build/bench/bench_*; do [ -f "$$b" ] || continue; echo "== $$b"; "$$b" || exit 1; done

clean:
	rm -rf build
