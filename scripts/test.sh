#!/usr/bin/env bash
# Sets up the machine, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test through CTest offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Every include points down the layer order (before the build, so a wrong
# include fails fast).
bash scripts/check-layers.sh
# No function in src/ runs over 150 lines.
bash scripts/check-function-length.sh
# No test assertion is the whole body of an if without braces (g++ warns).
bash scripts/check-test-braces.sh
# Every value kept per trace is a column of the trace store.
bash scripts/check-trace-columns.sh
# No hook is called from a layer at or above the one that fills it; each
# hook table is defined beside its header.
bash scripts/check-hooks.sh
# Every global and every member of the view has a declared lifetime.
bash scripts/check-state-lifetimes.sh
# Each section of the view's member fragments names the files that define
# its member functions.
bash scripts/check-member-sections.sh
# No code writes, renames or removes a file but through the output gate and
# the platform's writers.
bash scripts/check-file-writes.sh
# Whoever changes $HOME or an XDG folder's variable takes the user's folders
# again (threads never read the environment themselves).
bash scripts/check-folder-environment.sh
# No code converts text to a number but the one strict number reader.
bash scripts/check-number-reads.sh
# The file readers never talk to the user: the command shows what they say.
bash scripts/check-reader-messages.sh
# Every settings key is named in one file (its owner's exchange or constant).
bash scripts/check-settings-keys.sh
# Every command id and every dialog template id is given once.
bash scripts/check-ids.sh
# A command takes its undo step through the command transaction (a bare
# undo snapshot only in the files the check lists, each with its reason).
bash scripts/check-undo-snapshots.sh
# Every source compiles on its own, as an editor or a build without unity
# batches compiles it (the sources the change against main reaches; the
# script says why not every source).
bash scripts/check-standalone.sh
bash scripts/build.sh asan
# No function of src/ that the program never reaches, but those
# scripts/unreached-allowed.txt lists (the program linked once more from the
# sanitizer build's objects, unreached sections dropped).
bash scripts/unreached-functions.sh --check
export QT_QPA_PLATFORM=offscreen
# The sanitizers' options.
source scripts/sanitizer-options.sh
# Tests get their own home, configuration and runtime folders, in memory
# where the system offers it (the settings are written with a sync each).
scratch="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source scripts/test-home.sh
use_test_home "$scratch"
# Two tests a core: many wait for a simulated recorder, a controller program
# or a timer for much of their time, and another test uses the core
# meanwhile. Each test program runs in a few stretches of its suites, each
# stretch one process, so that a test that depends on what ran before it
# fails here (ctest -R Suite runs one suite alone;
# scripts/test-whole-programs.sh runs each program whole).
ctest --test-dir build-asan --output-on-failure -j "$((2 * $(nproc)))" --timeout 1200 -L whole
