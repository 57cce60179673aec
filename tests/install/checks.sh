# Shared by the install tests: a failed check is reported with what was expected
# and the test goes on, so one run shows every fault; `finish` gives the outcome.

set -uo pipefail

failures=0

# Reports a failed check.
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect DESCRIPTION COMMAND...: fails with DESCRIPTION when COMMAND fails.
expect()
{
    local what=$1
    shift
    "$@" || fail "$what"
}

# expect_equal DESCRIPTION EXPECTED ACTUAL
expect_equal()
{
    [[ $2 == "$3" ]] || fail "$1: expected \"$2\", got \"$3\""
}

# Sets `scratch` to a fresh folder, removed with everything in it when the test ends.
make_scratch_folder()
{
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessaril_install.XXXXXX")
    # shellcheck disable=SC2064 # the folder is known now
    trap "chmod -R u+w '$scratch' 2>/dev/null; rm -rf '$scratch'" EXIT
}

# install_into PREFIX: installs the build folder $build_dir into PREFIX.
install_into()
{
    "${CMAKE_COMMAND:-cmake}" --install "$build_dir" --prefix "$1" >"$1.log" 2>&1 ||
        { cat "$1.log" >&2; fail "cmake --install into $1"; finish; }
}

# Ends the test: fails when any check failed.
finish()
{
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "every check passed"
    exit 0
}
