# Bash completion for korvanta-cli: its options, the values some of them
# take (after a blank or in the form --option=value), project files (*.kvr)
# as arguments, folders for --figures, and the fields of --set KEY=VALUE as
# the program itself lists them (--fields): the keys, and for a choice its
# option numbers, for a yes/no field 0 and 1.
# Installed as share/bash-completion/completions/korvanta-cli.

_korvanta_cli()
{
    local IFS=$'\n'
    local options="--type --decimal-separator --set --fields --lines --report --json --loads --save --compare --figures --svg --docx --pdf
--xlsx --jsonl --jobs --help --version"
    COMPREPLY=()

    # After "--" every argument is a project file.
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -X '!*.kvr' -- "${COMP_WORDS[COMP_CWORD]}") $(compgen -d -- "${COMP_WORDS[COMP_CWORD]}"))
            return
        fi
    done

    # The argument being completed and the one before it, read from the
    # line: bash splits words at "=" too (by default), the program does not.
    local line=${COMP_LINE:0:COMP_POINT}
    local arg=${line##*[[:space:]]}
    local before=${line%"$arg"}
    before=${before%"${before##*[![:space:]]}"}
    local prevarg=${before##*[[:space:]]}
    # What readline keeps of the argument and replaces after: up to its last
    # "=" when "=" breaks words.
    local kept=
    [[ $COMP_WORDBREAKS == *=* && $arg == *=* ]] && kept=${arg%"${arg##*=}"}

    # The option whose value is being completed, and that value.
    local option= value= lead=
    if [[ $arg == --*=* ]]; then
        option=${arg%%=*} value=${arg#*=} lead=$option=
    else
        case $prevarg in
            --type | --decimal-separator | --set | --lines | --report | --json | --loads | --save | --compare | --figures | --docx | --pdf | \
                --xlsx | --jsonl | --jobs | -j) option=$prevarg value=$arg ;;
        esac
    fi

    local candidates=() files=
    case $option in
        --type) candidates=($(compgen -W $'0\n1\n2' -- "$value")) ;;
        --decimal-separator) candidates=($(compgen -W $',\n.' -- "$value")) ;;
        --jobs | -j) candidates=($(compgen -W "$(seq 1 "$(nproc 2>/dev/null || echo 4)")" -- "$value")) ;;
        --figures) candidates=($(compgen -d -- "$value")) files=1 ;;
        --compare) candidates=($(compgen -f -X '!*.kvr' -- "$value") $(compgen -d -- "$value")) files=1 ;;
        --lines | --report | --json | --loads | --save | --docx | --pdf | --xlsx | --jsonl)
            candidates=($(compgen -f -- "$value")) files=1
            [[ $option != --docx && $option != --pdf && $option != --xlsx && - == "$value"* ]] && candidates+=(-) ;;
        --set)
            # KEY=VALUE: the keys, then the values of a choice or a yes/no field
            local fields
            fields=$("${COMP_WORDS[0]}" --fields 2>/dev/null)
            if [[ $value != *=* ]]; then
                candidates=($(compgen -W "$(cut -f1 <<<"$fields")" -S = -- "$value"))
                compopt -o nospace 2>/dev/null
            else
                local key=${value%%=*} kind
                kind=$(awk -F '\t' -v key="$key" 'tolower($1) == tolower(key) { print $2 }' <<<"$fields")
                if [[ $kind =~ ^(izbor|da/ne)\ 0-([0-9]+)$ ]]; then
                    candidates=($(compgen -W "$(seq 0 "${BASH_REMATCH[2]}")" -P "$key=" -- "${value#*=}"))
                fi
            fi ;;
        *)
            if [[ $arg == -* ]]; then
                candidates=($(IFS=$' \n' compgen -W "$options" -- "$arg"))
            else
                candidates=($(compgen -f -X '!*.kvr' -- "$arg") $(compgen -d -- "$arg")) files=1
            fi ;;
    esac

    # Whole arguments, less what readline keeps. File names are quoted and
    # folders end in "/" only when nothing is put in front of them.
    local candidate
    for candidate in "${candidates[@]}"; do
        candidate=$lead$candidate
        [[ $candidate == "$kept"* ]] && COMPREPLY+=("${candidate#"$kept"}")
    done
    [[ -n $files && $lead == "$kept" ]] && compopt -o filenames 2>/dev/null
}
complete -F _korvanta_cli korvanta-cli
