#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVA_TESTS=OFF
cmake --build build/release --target morva32
exec build/release/app/morva32 "$@"
