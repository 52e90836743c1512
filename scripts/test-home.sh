# Sourced by the scripts that run tests, fuzz targets or the program's test
# doubles: use_test_home FOLDER gives what runs after it a home, a
# configuration folder, a private runtime folder and a temporary folder of
# its own under FOLDER, so that nothing of the user's is read or written.
use_test_home() {
  export HOME="$1/home" XDG_CONFIG_HOME="$1/config" XDG_RUNTIME_DIR="$1/run" TMPDIR="$1/tmp"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}
