#!/bin/sh
# Installs the plug-ins, velora-host and the operation manual, for you or
# for all users, and removes them again.
#
#   install.sh             for you: the plug-ins into ~/.vst, velora-host into
#                          ~/.local/bin, the manual into ~/Documents/Vantor/Velora
#   install.sh --system    for all users: the plug-ins into /usr/local/lib/vst,
#                          velora-host into /usr/local/bin, the manual into
#                          /usr/local/share/doc/velora (through sudo unless run
#                          as root)
#   install.sh --uninstall [--system]
#                          removes what that install put in place (and, for
#                          you, the settings the plug-ins wrote); files of
#                          yours beside them stay
#   install.sh --list [--system]
#                          prints, one a line, "folder PATH" for each folder
#                          of ours that the uninstall removes once empty
#                          (innermost first), then "file PATH" for each file
#                          it removes that is there now (for scripts such as
#                          keep-installs.sh)
# Options:
#   --user       the install for you, also when run as root
#   --from DIR   install what is already built in DIR (plugins/, host/,
#                manual/) instead of building build/release first
# Run as root without --user or --system, it installs (or removes) the
# install for all users: root's own home is no place another user's host
# looks.  DESTDIR, when set, is put before the system folders (a staging
# root, for packages and tests).  The manual's folders are the ones the
# preset bar's manual button looks in (presets/manual/manual_location.h).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
EDITIONS="VeloraArden VeloraBrisk VeloraCove"
MANUAL_NAME="Velora Manual.pdf"

# usage STATUS: the forms of the command, on standard error unless asked for.
usage() {
  text="usage: install.sh [--user | --system] [--from DIR]
       install.sh --uninstall [--user | --system]
       install.sh --list [--user | --system]
(the comment at the top of scripts/install.sh says more)"
  if [ "$1" -eq 0 ]; then echo "$text"; else echo "$text" >&2; fi
  exit "$1"
}

ACTION=install
MODE=""
FROM=""
while [ $# -gt 0 ]; do
  case "$1" in
    --system | --user)
      if [ -n "$MODE" ] && [ "$MODE" != "${1#--}" ]; then
        echo "install.sh: --user and --system exclude each other" >&2
        exit 2
      fi
      MODE=${1#--}
      ;;
    --uninstall | --list)
      if [ "$ACTION" != install ] && [ "$ACTION" != "${1#--}" ]; then
        echo "install.sh: --uninstall and --list exclude each other" >&2
        exit 2
      fi
      ACTION=${1#--}
      ;;
    --from)
      if [ $# -lt 2 ] || [ -z "$2" ]; then
        echo "install.sh: --from needs the build folder" >&2
        exit 2
      fi
      FROM=$2
      shift
      ;;
    -h | --help) usage 0 ;;
    *)
      echo "install.sh: unknown argument '$1'" >&2
      usage 2
      ;;
  esac
  shift
done
if [ "$ACTION" != install ] && [ -n "$FROM" ]; then
  echo "install.sh: --from is for installing; --$ACTION needs no build" >&2
  exit 2
fi

if [ -z "$MODE" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    MODE=system
    echo "running as root: the install for all users (--user for root's own)" >&2
  else
    MODE=user
  fi
fi

# Where each part goes, and who may write there.
AS=""
if [ "$MODE" = system ]; then
  PLUGINS="${DESTDIR:-}/usr/local/lib/vst"
  BIN="${DESTDIR:-}/usr/local/bin"
  DOCS="${DESTDIR:-}/usr/local/share/doc/velora"
  if [ "$(id -u)" -ne 0 ] && [ -z "${DESTDIR:-}" ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "install.sh: --system writes into /usr/local: run it as root" >&2
      exit 1
    fi
    AS=sudo
  fi
  # Folders made for all users are readable by all.
  umask 022
else
  if [ -n "${DESTDIR:-}" ]; then
    echo "install.sh: DESTDIR is for --system; the install for you goes into \$HOME" >&2
    exit 2
  fi
  : "${HOME:?HOME must name your home folder}"
  PLUGINS="$HOME/.vst"
  BIN="$HOME/.local/bin"
  DOCS="$HOME/Documents/Vantor/Velora"
  case "${XDG_CONFIG_HOME:-}" in
    /*) SETTINGS="$XDG_CONFIG_HOME/vantor" ;;
    *) SETTINGS="$HOME/.config/vantor" ;;
  esac
fi

# Whether anything is at the path, a dangling link too.
present() { [ -e "$1" ] || [ -L "$1" ]; }

# The files the install puts in place.
installed_files() {
  for EDITION in $EDITIONS; do echo "$PLUGINS/$EDITION.so"; done
  echo "$BIN/velora-host"
  echo "$DOCS/$MANUAL_NAME"
}

# The settings the plug-ins wrote, those that are there: each edition's
# file, the lock that guards its writes and the temporary files of writers
# that were killed.  Those have a name of their own, hidden and marked, so
# no file of the user's is taken for one (a "….conf.tmp.backup" stays).
settings_files() {
  [ "$MODE" = user ] || return 0
  A='[[:alnum:]]'
  for EDITION in $EDITIONS; do
    CONF="com.vantor.$EDITION.conf"
    for FILE in "$SETTINGS/$CONF" "$SETTINGS/$CONF.lock" \
      "$SETTINGS/.$CONF.velora-save."$A$A$A$A$A$A; do
      if present "$FILE"; then echo "$FILE"; fi
    done
  done
}

# The folders of ours that the uninstall removes once nothing is left in
# them, innermost first.
own_folders() {
  echo "$DOCS"
  if [ "$MODE" = user ]; then dirname "$DOCS"; fi
  echo "$PLUGINS"
  if [ "$MODE" = user ]; then echo "$SETTINGS"; fi
}

if [ "$ACTION" = list ]; then
  own_folders | sed 's/^/folder /'
  installed_files | while IFS= read -r FILE; do
    if present "$FILE"; then echo "file $FILE"; fi
  done
  settings_files | sed 's/^/file /'
  exit 0
fi

# Removes a folder when nothing is left in it, and says when it stays.  A
# symbolic link to a folder (a dotfiles setup) is the user's: it stays, and
# so does the folder it leads to, whose files of ours are already gone.
remove_if_empty() {
  [ -d "$1" ] || return 0
  if [ -L "$1" ]; then
    echo "kept $1: a symbolic link (the folder it leads to stays too)"
    return 0
  fi
  $AS rmdir --ignore-fail-on-non-empty "$1"
  if [ -d "$1" ]; then echo "kept $1: other files are in it"; fi
}

remove_file() {
  if present "$1"; then
    $AS rm -f "$1"
    echo "removed $1"
  fi
}

if [ "$ACTION" = uninstall ]; then
  # Of the files in the manual's folder only the manual: a bank or program
  # saved beside it is the user's.
  installed_files | while IFS= read -r FILE; do remove_file "$FILE"; done
  settings_files | while IFS= read -r FILE; do remove_file "$FILE"; done
  if [ "$MODE" = user ]; then
    # Named as an older Velora named its temporary files, but also as a
    # user may name a copy: not ours to remove.
    for FILE in "$SETTINGS"/com.vantor.Velora*.conf.tmp.*; do
      if [ -e "$FILE" ]; then echo "kept $FILE: it may be yours"; fi
    done
  fi
  own_folders | while IFS= read -r FOLDER; do remove_if_empty "$FOLDER"; done
  if [ "$MODE" = system ]; then
    echo "each user's settings stay in their ~/.config/vantor;" \
      "'install.sh --uninstall --user', run by that user, removes them"
  fi
  exit 0
fi

if [ -z "$FROM" ]; then
  "$ROOT/scripts/build-release.sh"
  FROM="$ROOT/build/release"
fi
need() {
  if [ ! -f "$1" ]; then
    echo "install.sh: $1 is missing: build it first" >&2
    exit 1
  fi
}
for EDITION in $EDITIONS; do need "$FROM/plugins/$EDITION.so"; done
need "$FROM/host/velora-host"
need "$FROM/manual/$MANUAL_NAME"

$AS mkdir -p "$PLUGINS" "$BIN" "$DOCS"
for EDITION in $EDITIONS; do
  $AS install -m 644 "$FROM/plugins/$EDITION.so" "$PLUGINS/$EDITION.so"
  echo "installed $PLUGINS/$EDITION.so"
done
$AS install -m 755 "$FROM/host/velora-host" "$BIN/velora-host"
echo "installed $BIN/velora-host"
$AS install -m 644 "$FROM/manual/$MANUAL_NAME" "$DOCS/$MANUAL_NAME"
echo "installed $DOCS/$MANUAL_NAME"
if [ "$MODE" = user ]; then
  case ":${PATH:-}:" in
    *":$BIN:"*) ;;
    *) echo "note: $BIN is not on your PATH; add it to run velora-host by name" ;;
  esac
  echo "note: Ardour does not look in $PLUGINS unless it is on its Linux VST path" \
    "(README.md, \"Installing the plug-in\"); install.sh --system installs for all users"
fi
