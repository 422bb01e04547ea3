# Bash completion for korvanta-cli: its options, the values some of them
# take, project files (*.kvr) as arguments, folders for --figures.
# Installed as share/bash-completion/completions/korvanta-cli.

_korvanta_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local options="--type --decimal-separator --lines --report --json --save --figures --svg --docx --pdf --xlsx
        --jsonl --jobs --help --version"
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

    case $prev in
        --type) COMPREPLY=($(compgen -W $'0\n1\n2' -- "$cur")); return ;;
        --decimal-separator) COMPREPLY=($(compgen -W $',\n.' -- "$cur")); return ;;
        --jobs | -j) COMPREPLY=($(compgen -W "$(seq 1 "$(nproc 2>/dev/null || echo 4)")" -- "$cur")); return ;;
        --figures) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --lines | --report | --json | --save | --docx | --pdf | --xlsx | --jsonl)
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
