#!/bin/sh
# Keeps what the two installs of install.sh hold on this machine while CI
# puts its own in their place, and puts it back afterwards.
#
#   keep-installs.sh save STASH      copies into STASH (an empty folder of
#                                    yours) each file of the install for you
#                                    and of the one for all users that is
#                                    there now, your settings files among
#                                    them, with the folders of ours that
#                                    hold them
#   keep-installs.sh restore STASH   removes both installs and your settings
#                                    (install.sh --uninstall), then puts back
#                                    what save found: each file byte for
#                                    byte, with its mode, owner, times and
#                                    attributes, and each folder of ours
#                                    with its mode and owner
#
# So what the run installed goes, and what was installed before it ran
# stays.  HOME, XDG_CONFIG_HOME and DESTDIR choose the places, as they do for
# install.sh; the install for all users needs root (or DESTDIR) here.
set -eu
INSTALL="$(cd "$(dirname "$0")" && pwd)/install.sh"

if [ $# -ne 2 ] || [ ! -d "$2" ]; then
  echo "usage: keep-installs.sh save|restore STASH (an existing folder)" >&2
  exit 2
fi
STASH=$2

# install.sh for the install for you (DESTDIR is only for the other) and
# for the one for all users.
for_you() { DESTDIR="" "$INSTALL" "$@" --user; }
for_all() { "$INSTALL" "$@" --system; }

# What install.sh names for both installs: "folder PATH" and "file PATH".
listed() {
  for_you --list
  for_all --list
}

case "$1" in
  save)
    : >"$STASH/folders"
    : >"$STASH/files"
    listed | while read -r KIND WHERE; do
      if [ "$KIND" = folder ]; then
        # A link to a folder stays in place through an uninstall.
        if [ -d "$WHERE" ] && [ ! -L "$WHERE" ]; then
          echo "$(stat -c '%a %u %g' "$WHERE") $WHERE" >>"$STASH/folders"
        fi
      else
        mkdir -p "$STASH/copies$(dirname "$WHERE")"
        cp -a "$WHERE" "$STASH/copies$WHERE"
        echo "$WHERE" >>"$STASH/files"
      fi
    done
    ;;
  restore)
    for_you --uninstall >/dev/null
    for_all --uninstall >/dev/null
    # Outermost first, each as it was.
    tac "$STASH/folders" | while read -r MODE OWNER GROUP WHERE; do
      if [ ! -d "$WHERE" ]; then
        mkdir "$WHERE"
        chown "$OWNER:$GROUP" "$WHERE"
        chmod "$MODE" "$WHERE"
      fi
    done
    while IFS= read -r WHERE; do cp -a "$STASH/copies$WHERE" "$WHERE"; done <"$STASH/files"
    ;;
  *)
    echo "keep-installs.sh: save or restore, not '$1'" >&2
    exit 2
    ;;
esac
