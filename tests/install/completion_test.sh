#!/usr/bin/env bash
# The installed bash completion of tessaril-cli and tessaril-sim, asked as the
# shell asks it: the words typed so far, the completions offered.
#
#   completion_test.sh BUILD_DIR

source "$(dirname "$0")/checks.sh" || exit 2
build_dir=$1
make_scratch_folder
prefix=$scratch/prefix
install_into "$prefix"
PATH=$prefix/bin:$PATH
completions=$prefix/share/bash-completion/completions

# The completions offered for the command line $1, whose last word is being typed.
complete_line()
{
    local COMP_WORDS COMP_CWORD COMPREPLY
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    # shellcheck disable=SC1090 # installed by the test
    source "$completions/${COMP_WORDS[0]}"
    _tessaril "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    echo "${COMPREPLY[*]}"
}

# Command line typed | completions offered
while IFS='|' read -r line offered; do
    expect_equal "completions of \"$line\"" "$offered" "$(complete_line "$line")"
done <<'CASES'
tessaril-cli |check compile ede report inspect recover read-device device-check decode scan help --help --version
tessaril-cli c|check compile
tessaril-cli help s|scan
tessaril-cli r|report recover read-device
tessaril-cli read-device --|--help
tessaril-cli scan --b|--baud --by
tessaril-cli scan --by |primary secondary
tessaril-cli scan --ip 127.0.0.1 --parity o|odd
tessaril-cli scan --fix-c-field |0x5X 0x7X
tessaril-cli inspect bank1.bin --|--help --json
tessaril-cli ede site site.csv --|--help --layout
tessaril-cli ede site site.csv --layout |2 2.3
tessaril-cli ede site site.csv --layout 2.|2.3
tessaril-cli report site site.pdf --|--help --language
tessaril-cli check |
tessaril-sim |bacnet bootloader gateway help --help --version
tessaril-sim bootloader --|--dump --help --kind --link --load
tessaril-sim gateway --|--help --ip --line-time --meters --port --time-scale --verbose
CASES

finish
