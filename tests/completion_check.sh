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
# The words of a command line as bash splits them for completion: at blanks,
# and with "=" in COMP_WORDBREAKS (bash's default) a run of "=" a word of its
# own; a line that ends in a blank has an empty last word.
split_words() {
  local line=$1 word= c i
  WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ $c == ' ' ]]; then
      [[ -n $word ]] && WORDS+=("$word")
      word=
    elif [[ $c == = && $COMP_WORDBREAKS == *=* ]]; then
      [[ -n $word && $word != *= ]] && { WORDS+=("$word"); word=; }
      word+=$c
    else
      [[ $word == = ]] && { WORDS+=("$word"); word=; }
      word+=$c
    fi
  done
  WORDS+=("$word")
}
# compopt only works while bash completes: here it notes what it was asked.
compopt() { COMPOPT+=" $1 $2"; }
# ask LINE: the arguments the completion makes of the last one, as readline
# puts each reply in place of the text after the last blank (or "=" when it
# breaks words), sorted, one a line
ask() {
  local line="korvanta-cli $1" kept
  split_words "$line"
  COMP_WORDS=("${WORDS[@]}")
  COMP_CWORD=$((${#WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=() COMPOPT=
  "$function" korvanta-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  kept=${line##* }
  if [[ $COMP_WORDBREAKS == *=* ]]; then kept=${kept%"${kept##*=}"}; else kept=; fi
  local reply
  for reply in "${COMPREPLY[@]}"; do printf '%s\n' "$kept$reply"; done | sort
}
expect() {  # expect EXPECTED LINE: EXPECTED one a line
  local want=$1 got
  got=$(ask "$2")
  [ "$got" = "$want" ] || { echo "FAIL: '$2' ($mode) -> $(echo $got), not $(echo $want)"; failed=1; }
}

options=$("$cli" --help | grep -oE '^  --[a-z-]+' | sed 's/^ *//' | sort)
[ "$(echo "$options" | wc -l)" -ge 15 ] || { echo "FAIL: --help lists $options"; exit 1; }
breaks=$COMP_WORDBREAKS
for mode in "= breaks words" "= does not break words"; do
  if [[ $mode == "= breaks words" ]]; then COMP_WORDBREAKS=$breaks; else COMP_WORDBREAKS=${breaks//=/}; fi
  expect "$options" "--"
  expect --type "--ty"
  expect $'0\n1\n2' "--type "
  expect 1 "--type 1"
  expect . "--decimal-separator ."
  expect "$(seq 1 "$(nproc)" | grep '^1' | sort)" "--jobs 1"
  expect - "--json -"
  expect notes.txt "--xlsx n"
  expect sub "s"
  expect sub "--figures s"
  expect a.kvr "--lines - a"
  expect $'a.kvr\nb.kvr\nsub' "--type 1 "
  expect "" "-- -"
  # the --option=value forms
  expect $'--json=-\n--json=a.kvr\n--json=b.kvr\n--json=notes.txt\n--json=sub' "--json="
  expect --xlsx=notes.txt "--xlsx=n"
  expect $'--type=0\n--type=1\n--type=2' "--type="
  expect --figures=sub "--figures=s"
  # --set: the keys from the program, then the option numbers of a choice
  # and 0/1 of a yes/no field, the key as typed
  expect $'RoofAngle=\nRoofCat=\nRoofType=' "--set Roof"
  expect HasBasement= "--set HasB"
  expect $'RoofType=0\nRoofType=1\nRoofType=2' "--set RoofType="
  expect RoofType=1 "--set RoofType=1"
  expect $'heated=0\nheated=1' "--set heated="
  expect $'HasBasement=0\nHasBasement=1' "--set HasBasement="
  expect $'--set=RoofAngle=\n--set=RoofCat=\n--set=RoofType=' "--set=Roof"
  expect $'--set=RoofType=0\n--set=RoofType=1\n--set=RoofType=2' "--set=RoofType="
  expect "" "--set B="
  expect "" "--set NoSuchKey="
  # a key is no file name: nothing quoted ("HasBasement\="), no blank after it
  ask "--set HasB" >/dev/null
  [[ $COMPOPT == *"-o nospace"* && $COMPOPT != *filenames* ]] || { echo "FAIL: --set HasB asks '$COMPOPT'"; failed=1; }
done
complete -p korvanta-cli | grep -q filenames && { echo "FAIL: file names are asked for every word"; failed=1; }
exit $failed
