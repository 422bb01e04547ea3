#!/usr/bin/env bash
# Builds the Debian package of a build folder with cpack (the tree must be
# built already) and checks it as a user would get it:
#   - the files it installs, their modes and owner, and nothing outside them;
#   - the control fields (version, section, the dependencies from shlibdeps
#     and the runtime packages named in cmake/Packaging.cmake);
#   - korvanta-cli run from the unpacked package, and its manual page naming
#     every option of its --help; the changelog and the metainfo at this
#     version;
#   - lintian (an error fails, and so does any hardening tag: the programs
#     are built with Debian's hardening flags; warnings and notes are
#     printed), appstreamcli validate,
#     desktop-file-validate, and the one MIME type of the .kvr files named
#     alike by the file type, the desktop entry and the metainfo.
# Exits 77 (skipped) when a Debian tool is missing, unless KV_PACKAGE_TEST is
# "required" (scripts/test.sh, after the set-up has installed them).
#
# package_check.sh BUILD_DIR CPACK VERSION TITLE HELP2MAN
set -euo pipefail
build=$1 cpack=$2 version=$3 title=$4 help2man=$5

skip() {
  echo "package test skipped: $*"
  [ "${KV_PACKAGE_TEST:-}" = required ] && exit 1
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

missing=()
for tool in dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
((${#missing[@]} == 0)) ||
  skip "missing ${missing[*]} (Debian packages dpkg-dev, lintian, appstream, desktop-file-utils)"
[[ $help2man != *NOTFOUND ]] || skip "help2man was missing when the build was configured (korvanta-cli(1))"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
deb=$scratch/korvanta_${version}_$(dpkg --print-architecture).deb

(cd "$build" && "$cpack" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; fail "cpack -G DEB"; }
[ -f "$deb" ] || { ls "$scratch"; fail "cpack made no $(basename "$deb")"; }

# The files, as "mode owner path".
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' >"$scratch/contents"
program="-rwxr-xr-x root/root ./usr/bin"
data="-rw-r--r-- root/root ./usr/share"
for entry in \
  "$program/korvanta" \
  "$program/korvanta-cli" \
  "$data/applications/korvanta.desktop" \
  "$data/mime/packages/korvanta.xml" \
  "$data/icons/hicolor/256x256/apps/korvanta.png" \
  "$data/icons/hicolor/256x256/mimetypes/application-x-korvanta-project.png" \
  "$data/metainfo/org.example.korvanta.metainfo.xml" \
  "$data/man/man1/korvanta.1.gz" \
  "$data/man/man1/korvanta-cli.1.gz" \
  "$data/doc/korvanta/copyright" \
  "$data/doc/korvanta/changelog.gz" \
  "$data/korvanta/korvanta-results.schema.json" \
  "$data/bash-completion/completions/korvanta-cli" \
  "$data/lintian/overrides/korvanta"; do
  grep -qxF -- "$entry" "$scratch/contents" || { cat "$scratch/contents"; fail "not in the package: $entry"; }
done
# Nothing else: no build or test files, no caches that the triggers make;
# owned by root, directories 755, files 644 and programs 755.
# The window's export module lives in the program's own library folder.
module='^-rw-r--r-- root/root \./usr/lib/([a-z0-9_-]+/)?korvanta/modules/korvanta-export\.so$'
grep -qE -- "$module" "$scratch/contents" || { cat "$scratch/contents"; fail "not in the package: the export module"; }
allowed='^\./usr/(bin|lib/([a-z0-9_-]+/)?korvanta|share/(applications|doc/korvanta|icons/hicolor|man/man1|metainfo|mime/packages|korvanta|bash-completion/completions|lintian/overrides))/'
parents='^\./(usr/((share/((doc|icons|man|mime|bash-completion|lintian)/)?)|(lib/([a-z0-9_-]+/)?))?)?$'
while read -r mode owner path; do
  [ "$owner" = root/root ] || fail "$path belongs to $owner"
  [[ $path =~ $allowed || ($mode == d* && $path =~ $parents) ]] || fail "unexpected in the package: $path"
  case $mode in
    drwxr-xr-x | -rw-r--r--) ;;
    -rwxr-xr-x) [[ $path == ./usr/bin/* ]] || fail "$path is executable" ;;
    *) fail "$path has mode $mode" ;;
  esac
done <"$scratch/contents"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = korvanta ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
depends=$(field Depends)
for dep in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libqt6svg6 libzip4 libxlsxwriter4; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done
[[ $(field Maintainer) == *\<*@*\> ]] || fail "Maintainer without an address: $(field Maintainer)"

# The programs as installed: Qt comes from the system, nothing from the build.
root=$scratch/root
dpkg-deb -x "$deb" "$root"
cli=$root/usr/bin/korvanta-cli
[ "$("$cli" --version)" = "korvanta-cli (Korvanta Analyzer) $version" ] || fail "korvanta-cli --version: $("$cli" --version)"
"$cli" --type 1 --lines - >"$scratch/lines"
grep -q '^#1 9\. Pregled' "$scratch/lines" || fail "korvanta-cli --type 1 --lines -: no chapter 9"
grep -q 'potrebno ih je provjeriti\.$' "$scratch/lines" ||
  fail "korvanta-cli --type 1 --lines -: the report has no closing note"
for option in $("$cli" --help | grep -oE '^  --[a-z-]+'); do
  zgrep -qF -- "\\fB${option//-/\\-}" "$root/usr/share/man/man1/korvanta-cli.1.gz" ||
    fail "korvanta-cli(1) does not describe $option"
done

# Debian's hardening flags reached both programs and the window's export
# module (cmake/Hardening.cmake): relocations read-only and bound at
# start-up, position-independent code, the stack protector, and checked
# (fortified) libc calls.
for program in "$root/usr/bin/korvanta" "$cli" "$root"/usr/lib/*korvanta/modules/korvanta-export.so \
               "$root"/usr/lib/*/korvanta/modules/korvanta-export.so; do
  [ -e "$program" ] || continue
  name=$(basename "$program")
  readelf -lW "$program" | grep -q GNU_RELRO || fail "$name: no GNU_RELRO segment (-z relro)"
  readelf -dW "$program" | grep -qE 'FLAGS.*\bNOW\b' || fail "$name: not bound at start-up (-z now)"
  readelf -hW "$program" | grep -qE 'Type: +DYN' || fail "$name: not a position-independent executable"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$name: no stack protector"
  grep -qE ' __[a-z]+_chk\b' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
    fail "$name: no fortified libc call (_FORTIFY_SOURCE)"
done

# A new version gets its entry in the changelog and its release in the metainfo.
zcat "$root/usr/share/doc/korvanta/changelog.gz" | head -n1 | grep -qF "korvanta ($version) " ||
  fail "the changelog does not begin with version $version"
release=$(grep -m1 -oE '<release version="[^"]+"' "$root/usr/share/metainfo/org.example.korvanta.metainfo.xml")
[ "$release" = "<release version=\"${title##* }\"" ] || fail "the metainfo's latest release is not ${title##* }: $release"

as_root=()
[ "$(id -u)" -ne 0 ] || as_root=(--allow-root)
echo "== lintian"
lintian "${as_root[@]}" --display-info --fail-on error "$deb" | tee "$scratch/lintian" ||
  fail "lintian reports errors"
# hardening-no-relro, -no-bindnow, -no-fortify-functions, -no-pie ...: the
# flags of dpkg-buildflags did not reach a program (cmake/Hardening.cmake).
! grep -E '^[EWI]: korvanta: hardening-' "$scratch/lintian" >/dev/null ||
  fail "lintian: $(grep -E '^[EWI]: korvanta: hardening-' "$scratch/lintian" | tr '\n' ' ')"

metainfo=$root/usr/share/metainfo/org.example.korvanta.metainfo.xml
desktop=$root/usr/share/applications/korvanta.desktop
echo "== appstreamcli validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
echo "== desktop-file-validate"
desktop-file-validate "$desktop" || fail "desktop-file-validate"

type=$(sed -n 's/.*<mediatype>\(.*\)<\/mediatype>.*/\1/p' "$metainfo")
[ -n "$type" ] || fail "the metainfo provides no media type"
grep -qF "<mime-type type=\"$type\">" "$root/usr/share/mime/packages/korvanta.xml" ||
  fail "korvanta.xml does not define $type"
grep -qxE "MimeType=(.*;)?$type;.*" "$desktop" || fail "korvanta.desktop does not open $type"
grep -qF '<launchable type="desktop-id">korvanta.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch korvanta.desktop"

echo "package $(basename "$deb") checked"
