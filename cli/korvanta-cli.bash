# Bash completion for korvanta-cli: its options, the values some of them
# take, project files (*.kvr) as arguments, folders for --figures, and the
# fields of --set KEY=VALUE as the program itself lists them (--fields).
# Installed as share/bash-completion/completions/korvanta-cli.

_korvanta_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local options="--type --decimal-separator --set --fields --lines --report --json --loads --save --figures --svg --docx --pdf
        --xlsx --jsonl --jobs --help --version"
    local IFS=$'\n'
    COMPREPLY=()

    # After "--" every argument is a project file.
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            COMPREPLY=($(compgen -f -X '!*.kvr' -- "$cur") $(compgen -d -- "$cur"))
            return
        fi
    done

    # --set KEY=VALUE: the keys, then the values of a choice or a yes/no
    # field. Bash splits "KEY=VALUE" at "=" when "=" breaks words (its
    # default): the value is then a word of its own, after a word "=".
    local setting=
    if [[ $prev == --set ]]; then
        setting=$cur
    elif [[ $prev == = && COMP_CWORD -ge 3 && ${COMP_WORDS[COMP_CWORD - 3]} == --set ]]; then
        setting=${COMP_WORDS[COMP_CWORD - 2]}=$cur
    elif [[ $cur == = && COMP_CWORD -ge 2 && ${COMP_WORDS[COMP_CWORD - 2]} == --set ]]; then
        setting=$prev=
    fi
    if [[ -n $setting || $prev == --set ]]; then
        local fields
        fields=$("${COMP_WORDS[0]}" --fields 2>/dev/null)
        if [[ $setting != *=* ]]; then
            COMPREPLY=($(compgen -W "$(cut -f1 <<<"$fields")" -S = -- "$cur"))
            compopt -o nospace 2>/dev/null
            return
        fi
        local key=${setting%%=*} value=${setting#*=} kind
        kind=$(awk -F '\t' -v key="$key" 'tolower($1) == tolower(key) { print $2 }' <<<"$fields")
        if [[ $kind =~ ^(izbor|da/ne)\ 0-([0-9]+)$ ]]; then
            COMPREPLY=($(compgen -W "$(seq 0 "${BASH_REMATCH[2]}")" -- "$value"))
            # The word being completed is the whole "KEY=VALUE" when "="
            # does not break words.
            [[ $prev == --set ]] && COMPREPLY=("${COMPREPLY[@]/#/$key=}")
        fi
        return
    fi

    case $prev in
        --type) COMPREPLY=($(compgen -W $'0\n1\n2' -- "$cur")); return ;;
        --decimal-separator) COMPREPLY=($(compgen -W $',\n.' -- "$cur")); return ;;
        --jobs | -j) COMPREPLY=($(compgen -W "$(seq 1 "$(nproc 2>/dev/null || echo 4)")" -- "$cur")); return ;;
        --figures) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --lines | --report | --json | --loads | --save | --docx | --pdf | --xlsx | --jsonl)
            COMPREPLY=($(compgen -f -- "$cur"))
            [[ $prev != --docx && $prev != --pdf && $prev != --xlsx && - == "$cur"* ]] && COMPREPLY+=(-)
            return ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(IFS=$' \n' compgen -W "$options" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -X '!*.kvr' -- "$cur") $(compgen -d -- "$cur"))
    fi
}
complete -o filenames -F _korvanta_cli korvanta-cli
