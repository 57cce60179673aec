#!/usr/bin/env bash
# The installed tree: the four programs, the shipped language files, the desktop
# entry with its icons, the man pages and the bash completion.
#
#   install_tree_test.sh BUILD_DIR SOURCE_DIR

source "$(dirname "$0")/checks.sh" || exit 2
build_dir=$1
source_dir=$2
make_scratch_folder
prefix=$scratch/prefix
install_into "$prefix"
scratch_err=$scratch/stderr

for program in tessaril Ser_52310_Update tessaril-cli tessaril-sim; do
    expect "bin/$program is an executable" test -x "$prefix/bin/$program"
done

expect "share/tessaril/LANGUAGE holds exactly the shipped language files and flags" \
    diff -r "$source_dir/apps/tessaril/LANGUAGE" "$prefix/share/tessaril/LANGUAGE"

desktop=$prefix/share/applications/tessaril.desktop
expect "the desktop entry is valid" desktop-file-validate "$desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
expect "the desktop entry starts an installed program ($exec_line)" test -x "$prefix/bin/${exec_line%% *}"
icon=$(sed -n 's/^Icon=//p' "$desktop")

# The width and height in the header of a PNG file.
png_size()
{
    local bytes
    read -ra bytes < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((bytes[2] << 8) + bytes[3]))x$(((bytes[6] << 8) + bytes[7]))"
}

for size in 16 22 24 32 48 64 128 256; do
    picture=$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png
    if [[ -f $picture ]]; then
        expect_equal "size of $picture" "${size}x$size" "$(png_size "$picture")"
    else
        fail "$picture is missing"
    fi
done
expect "the scalable icon is an SVG drawing" \
    grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/$icon.svg"

for program in tessaril-cli tessaril-sim; do
    page=$prefix/share/man/man1/$program.1.gz
    expect "$page is gzip-compressed" gzip -t "$page"
    expect "$page names $program in its NAME section" lexgrog "$page" >/dev/null
    text=$(MANWIDTH=200 man --warnings -E UTF-8 -l "$page" 2>"$scratch_err")
    expect_equal "warnings of man -l $page" "" "$(cat "$scratch_err")"
    # Every command of the program's usage is described in its man page.
    for command in $("$prefix/bin/$program" help | awk '/^commands:/ { listed = 1; next }
                                                       listed && /^  [a-z]/ { print $1 }'); do
        grep -q "^       $command " <<<"$text" || fail "$page does not describe $command"
    done
    version=$("$prefix/bin/$program" --version)
    grep -q "tessaril ${version##* }" <<<"$text" || fail "$page is not of version $version"

    completion=$prefix/share/bash-completion/completions/$program
    expect "$completion is a bash script" bash -n "$completion"
done

finish
