#!/usr/bin/env bash
# The installed configurator, started from a read-only prefix by a user with an
# empty home: it keeps its folders in the user's data folder, offers the shipped
# languages and the user's own, and writes nothing into the prefix.
#
#   installed_configurator_test.sh BUILD_DIR

source "$(dirname "$0")/checks.sh" || exit 2
build_dir=$1
make_scratch_folder
prefix=$scratch/prefix
install_into "$prefix"
chmod -R a-w "$prefix"
home=$scratch/home
data=$home/.local/share/Tessaril
mkdir -p "$home" "$scratch/runtime"
chmod 700 "$scratch/runtime"

# Starts the installed configurator, which reports its folders and languages and
# ends at once; its report goes to $scratch/report.
start_configurator()
{
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS -u XDG_CONFIG_DIRS \
        HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen \
        TESSARIL_QUIT_WHEN_STARTED=1 \
        timeout 120 "$prefix/bin/tessaril" >"$scratch/report" 2>"$scratch/stderr"
    local code=$?
    ((code == 0)) || { fail "tessaril ended with $code"; cat "$scratch/stderr" >&2; }
}

# The values of the report's lines named $1, one a line.
reported()
{
    sed -n "s/^$1: //p" "$scratch/report"
}

before=$(find "$prefix" -printf '%P %s %m %T@\n' | sort)
start_configurator

expect_equal "Dir_Program" "$data" "$(reported Dir_Program)"
expect_equal "Dir_Master" "$data/MASTER" "$(reported Dir_Master)"
expect_equal "Dir_Projects" "$data/PROJECTS" "$(reported Dir_Projects)"
expect_equal "the shipped language folder" "$prefix/share/tessaril/LANGUAGE" "$(reported Dir_Language)"
expect_equal "the user's language folder" "$data/LANGUAGE" "$(reported Dir_User_Language)"
for folder in MASTER PROJECTS LANGUAGE; do
    expect "$folder is created in the user's data folder" test -d "$data/$folder"
done
expect "the settings are written in the user's data folder at the end" test -f "$data/Tessaril.xml"
expect_equal "languages offered on a first start" "English Italiano" "$(reported Language | xargs)"

# The user's own language files join the shipped ones; a language only the user
# has can be the chosen one.
printf 'STR0 = Anfang\r\n' >"$data/LANGUAGE/Deutsch.lng"
printf 'STR0 = Begin here\r\n' >"$data/LANGUAGE/English.lng"
sed -i 's|<language>English</language>|<language>Deutsch</language>|' "$data/Tessaril.xml"
start_configurator

expect_equal "languages offered with the user's own" "Deutsch English Italiano" \
    "$(reported Language | xargs)"
expect "the user's own language stays chosen" grep -q "<language>Deutsch</language>" "$data/Tessaril.xml"
expect_equal "the install prefix after two runs" "$before" "$(find "$prefix" -printf '%P %s %m %T@\n' | sort)"

finish
