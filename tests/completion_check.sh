#!/usr/bin/env bash
# Sources the bash completion of korvanta-cli and asks it as bash does
# (COMP_WORDS, COMP_CWORD, then the function the script registered): every
# option of --help is offered, option values, project files and folders.
# completion_check.sh COMPLETION CLI WORK_DIR
set -uo pipefail
completion=$1 cli=$2 work=$3
rm -rf "$work" && mkdir -p "$work/sub" && cd "$work" || exit 1
touch a.kvr b.kvr notes.txt sub/c.kvr

# The completion asks the program it completes for the fields of --set.
PATH=$(dirname "$cli"):$PATH

# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: the script does not source"; exit 1; }
function=$(complete -p korvanta-cli | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "FAIL: no completion registered for korvanta-cli"; exit 1; }

failed=0
# ask WORDS...: the completions of the last word, sorted, one a line
ask() {
  COMP_WORDS=(korvanta-cli "$@")
  COMP_CWORD=$#
  COMP_LINE="korvanta-cli $*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" korvanta-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {  # expect EXPECTED WORDS...: EXPECTED one a line
  local want=$1 got
  shift
  got=$(ask "$@")
  [ "$got" = "$want" ] || { echo "FAIL: korvanta-cli $* -> $(echo $got), not $(echo $want)"; failed=1; }
}

options=$("$cli" --help | grep -oE '^  --[a-z-]+' | sed 's/^ *//' | sort)
[ "$(echo "$options" | wc -l)" -ge 15 ] || { echo "FAIL: --help lists $options"; exit 1; }
expect "$options" --
expect --type --ty
expect $'0\n1\n2' --type ""
expect 1 --type 1
expect . --decimal-separator .
expect "$(seq 1 "$(nproc)" | grep '^1' | sort)" --jobs 1
expect - --json -
expect notes.txt --xlsx n
expect sub s
expect sub --figures s
expect a.kvr --lines - a
expect $'a.kvr\nb.kvr\nsub' --type 1 ""
expect "" -- -
# --set: the keys from the program, then the values of a choice or a yes/no
# field, with "=" breaking words (bash's default) or not
expect $'RoofAngle=\nRoofCat=\nRoofType=' --set Roof
expect $'0\n1\n2' --set RoofType = ""
expect 1 --set RoofType = 1
expect $'0\n1' --set heated =
expect $'HasBasement=0\nHasBasement=1' --set HasBasement=
expect "" --set B = ""
expect "" --set NoSuchKey = ""
exit $failed
