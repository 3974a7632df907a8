#!/usr/bin/env bash
# check-packages.sh BUILD_DIR VERSION
# Builds the Debian package and the .tar.gz of the native build with CPack,
# unpacks each into a fresh folder and checks that the installed files alone
# work: every binary finds its libraries (inside the tree or on the system),
# tarvo --version, tarvo plot of the installed sample, the manual page, the
# bash completion. Nothing of the build folder may be used.
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
deb=$(ls "$work"/out/tarvo_"$version"-*_*.deb)
tgz=$(ls "$work"/out/tarvo-"$version"-linux-*.tar.gz)
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes), $(basename "$tgz") ($(stat -c %s "$tgz") bytes)"

# The package's run-time dependencies are those dpkg-shlibdeps found.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libgcc-s1 libuemf0 libncursesw6 librsvg2-2 libcairo2 libpoppler126; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
    fail "Depends lacks $library: $depends"
done
# poppler-data: the character maps of PDF fonts that are not embedded.
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ $recommends == *poppler-data* ]] || fail "Recommends lacks poppler-data: $recommends"
[ "$(dpkg-deb -f "$deb" Package)" = tarvo ] || fail "package name"
# apt resolves those dependencies here (a simulation; once more a moment
# later when apt's lists are being replaced by an update meanwhile).
if command -v apt-get >/dev/null; then
  apt-get install -s "$deb" >"$work/apt.log" 2>&1 ||
    { sleep 5; apt-get install -s "$deb" >"$work/apt.log" 2>&1; } || true
  grep -q "^Inst tarvo " "$work/apt.log" ||
    fail "apt-get cannot install $(basename "$deb") here: $(cat "$work/apt.log")"
fi

dpkg-deb -x "$deb" "$work/deb"
mkdir "$work/tgz"
tar -xzf "$tgz" -C "$work/tgz"

# check_tree ROOT: the installed tree under ROOT (bin/, lib/tarvo/, share/).
check_tree() {
  local root=$1 name=$2
  local tarvo=$root/bin/tarvo
  local expected
  for expected in bin/tarvo lib/tarvo/Tarvo.hdi lib/tarvo/libHDIDriver.so \
                  lib/tarvo/libtarvo_platform.so share/man/man1/tarvo.1.gz \
                  share/bash-completion/completions/tarvo share/doc/tarvo/README.md \
                  share/doc/tarvo/copyright share/doc/tarvo/examples/sample.plot; do
    [ -f "$root/$expected" ] || fail "$name: no $expected"
  done

  # Every binary: all libraries found, ours inside this tree.
  local file
  while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    local libraries
    libraries=$(env -u LD_LIBRARY_PATH ldd "$file" 2>&1) || fail "$name: ldd $file"
    if grep -q "not found" <<<"$libraries"; then
      fail "$name: ${file#"$root"/} misses libraries:"$'\n'"$libraries"
    fi
    while read -r library _ path _; do
      case $library in
        libHDIDriver.so | libtarvo_platform.so)
          [[ $(realpath -m "$path") == "$(realpath "$root")"/lib/tarvo/* ]] ||
            fail "$name: ${file#"$root"/} takes $library from $path" ;;
      esac
    done <<<"$libraries"
  done < <(find "$root" -type f -print0)

  # The program with nothing of ours around it but its own tree.
  local home=$work/$name-home out=$work/$name-out
  mkdir -p "$home" "$out"
  run() { env -i PATH=/usr/bin:/bin HOME="$home" TARVO_HOME="$home" LANG=C.UTF-8 "$@"; }
  local said
  said=$(run "$tarvo" --version) || fail "$name: tarvo --version failed"
  [ "$said" = "tarvo $version" ] || fail "$name: tarvo --version says '$said'"
  if run "$tarvo" plot "$root/share/doc/tarvo/examples/sample.plot" -o "$out/sample.jww" \
       --verbose >"$work/$name-plot.out" 2>"$work/$name-plot.err"; then
    grep -q "($root/lib/tarvo/Tarvo.hdi)" "$work/$name-plot.err" ||
      fail "$name: plot did not use the tree's module: $(cat "$work/$name-plot.err")"
    local dumped
    dumped=$(run "$tarvo" dump "$out/sample.jww") || fail "$name: dump of the plotted sample"
    [[ $dumped == *"JWW drawing, version 600"* ]] || fail "$name: the plotted sample does not decode"
    local picture
    for picture in sample.svg sample.png; do
      run "$tarvo" view "$out/sample.jww" -o "$out/$picture" >/dev/null && [ -s "$out/$picture" ] ||
        fail "$name: view of the plotted sample as $picture"
    done
    [ "$(head -c 8 "$out/sample.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
      fail "$name: sample.png is no PNG image"
  else
    fail "$name: tarvo plot of the sample: $(cat "$work/$name-plot.err")"
  fi

  # The manual page renders without warnings and speaks of every command and
  # every option that the commands' own help names.
  local page
  page=$(MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -l "$root/share/man/man1/tarvo.1.gz" \
           2>"$work/$name-man.err" | col -b) || fail "$name: man -l failed"
  [ ! -s "$work/$name-man.err" ] || fail "$name: man warns: $(cat "$work/$name-man.err")"
  grep -q "^NAME" <<<"$page" || fail "$name: the manual page has no NAME section"
  local completion=$root/share/bash-completion/completions/tarvo
  local command option
  for command in $(run "$tarvo" --help | awk '/^commands:/ { on = 1; next } on && !NF { exit } on { print $1 }'); do
    grep -q "tarvo $command" <<<"$page" || fail "$name: the manual page lacks 'tarvo $command'"
    grep -qw -- "$command" "$completion" || fail "$name: the completion lacks '$command'"
    for option in $(run "$tarvo" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
      grep -q -- "$option" <<<"$page" || fail "$name: the manual page lacks $command $option"
      grep -q -- "$option" "$completion" || fail "$name: the completion lacks $command $option"
    done
  done
  for section in SYNOPSIS DESCRIPTION ENVIRONMENT FILES "EXIT STATUS"; do
    grep -q "^$section" <<<"$page" || fail "$name: the manual page has no $section section"
  done

  # The completion completes commands and options.
  if [ -f /usr/share/bash-completion/bash_completion ]; then
    local got
    got=$(PATH="$root/bin:/usr/bin:/bin" TARVO_HOME="$home" bash -c '
      source /usr/share/bash-completion/bash_completion
      source "$1"
      complete_words() {
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        COMPREPLY=(); _tarvo tarvo "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
        echo "${COMPREPLY[*]}"
      }
      complete_words tarvo p
      complete_words tarvo plot --la
      complete_words tarvo plot --paper A
      complete_words tarvo papers d' _ "$completion" 2>&1) || fail "$name: completion failed: $got"
    [ "$got" = $'plot papers\n--landscape\nA0 A1 A2 A3 A4 A5\ndelete' ] ||
      fail "$name: completion gave:"$'\n'"$got"
  fi
}

check_tree "$work/deb/usr" deb
check_tree "$work/tgz/$(basename "$tgz" .tar.gz)" tgz

if [ "$failures" -gt 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "both packages install and run from their own files"
