# Bash completion for tessaril-cli and tessaril-sim. The commands, their options
# and the values an option takes are read from the program's own usage, so the
# completion always matches the program it completes.

# The commands of program $1: the first word of each command line of its usage.
_tessaril_commands()
{
    "$1" help 2>/dev/null | awk '/^commands:/ { listed = 1; next } listed && /^  [a-z]/ { print $1 }'
}

_tessaril()
{
    local program=$1 cur=$2 prev=$3
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$(_tessaril_commands "$program") help --help --version" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]} usage choices
    if [[ $command == help ]]; then
        ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W "$(_tessaril_commands "$program")" -- "$cur"))
        return
    fi
    usage=$("$program" "$command" --help 2>/dev/null) || return
    # An option written "--option a|b" in the usage takes one of those values.
    if [[ $prev == --* ]]; then
        choices=$(grep -oE -- "$prev [A-Za-z0-9.]+(\|[A-Za-z0-9.]+)+" <<<"$usage" | head -n 1)
        if [[ -n $choices ]]; then
            choices=${choices#*"$prev "}
            COMPREPLY=($(compgen -W "${choices//|/ }" -- "$cur"))
            return
        fi
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$({ grep -oE -- '--[a-z][a-z-]*' <<<"$usage"; echo --help; } | sort -u)" -- "$cur"))
    fi
    # Anything else is left to the shell's own completion of file names.
}

complete -o default -F _tessaril tessaril-cli tessaril-sim
