# SPDX-License-Identifier: MIT
# bash completion for kelo-query: its commands and options, read from the tool's own
# --help so that they never go stale; file names where a FILE is wanted; and the
# format words of --latency, read from the same help.

# The commands that `kelo-query --help` lists under "Subcommands:".
_kelo_query_commands() {
    "$1" --help 2>/dev/null | sed -n '/^Subcommands:$/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'
}

# Whether COMMAND takes files: its usage line names an operand other than DEVICE, as in
# "Usage: kelo-query fmt [OPTIONS] FILE...". The command list says which do, and the
# help shows it.
_kelo_query_takes_files() {
    local operands
    operands=$("$1" "$2" --help 2>/dev/null | sed -n 's/^Usage: [^ ]* [^ ]* \[OPTIONS\] *//p')
    operands=${operands//\[DEVICE\]/}
    [[ -n ${operands// /} ]]
}

# The options of `kelo-query [COMMAND] --help`, one a line.
_kelo_query_options() {
    "$1" ${2:+"$2"} --help 2>/dev/null | grep -oE '^ +(-[A-Za-z],)?--[a-z-]+' | tr ', ' '\n\n'
}

# The format words that --latency's help lists: "FORMAT (H264, MJPG, ..., or a number)".
_kelo_query_formats() {
    "$1" --help 2>/dev/null | sed -n 's/.*FORMAT (\([^)]*\)).*/\1/p' | tr ', ' '\n\n' |
        grep -xE '[A-Z0-9]+'
}

_kelo_query() {
    local tool=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]}
    local commands command="" positionals=0 skip=0 i word
    commands=" $(_kelo_query_commands "$tool" | tr '\n' ' ') "
    # Find the command and count the positionals, passing over the options' values.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if ((skip > 0)); then
            ((skip--))
            continue
        fi
        case $word in
            -t | --table | -n | --by-name) skip=1 ;;
            -l | --latency) skip=2 ;;
            -*) ;;
            *)
                if [[ -z $command && $positionals -eq 0 && $commands == *" $word "* ]]; then
                    command=$word
                else
                    ((positionals++))
                fi
                ;;
        esac
    done

    COMPREPLY=()
    case $skip in
        1)
            # The value of --table, or of --by-name, which has no list to offer.
            case ${COMP_WORDS[COMP_CWORD - 1]} in
                -t | --table)
                    compopt -o filenames 2>/dev/null
                    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                    ;;
            esac
            return
            ;;
        2)
            mapfile -t COMPREPLY < <(compgen -W "$(_kelo_query_formats "$tool")" -- "$cur")
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_kelo_query_options "$tool" "$command")" -- "$cur")
    elif [[ -n $command ]] && _kelo_query_takes_files "$tool" "$command"; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    elif [[ -z $command && $positionals -eq 0 ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
    fi
}

complete -F _kelo_query kelo-query
