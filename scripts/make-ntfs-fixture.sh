#!/bin/sh
# Makes an NTFS image for the tests or the benchmark: mkntfs formats it,
# ntfs-3g mounts it in a mount namespace of its own (so nothing is mounted
# where other programs could see it, and the mount goes with the
# namespace), scripts/ntfs_fixture.py fills it, and the rows a walk of the
# mounted tree gives are written beside it (IMAGE.rows). Needs root, FUSE,
# mkntfs and ntfs-3g (scripts/setup-deps.sh installs them).
#
#   scripts/make-ntfs-fixture.sh KIND IMAGE [MIB [SECTOR [CLUSTER [FILES]]]]
#
# KIND: cases (every case the tests know), fragmented (a scattered table
# with an attribute list), tree (the scan benchmark's tree of FILES files).
#
# Exits with 77 when this machine cannot mount the image (no mount
# namespace, or FUSE refused), so callers can tell that from a fault.
set -eu
cannot_mount=77
here="$(cd "$(dirname "$0")" && pwd)"
kind="$1"
image="$2"
mib="${3:-32}"
sector="${4:-512}"
cluster="${5:-4096}"
files="${6:-0}"

if ! unshare --mount --propagation private true 2>/dev/null; then
  echo "$0: cannot make a mount namespace here" >&2
  exit $cannot_mount
fi

rm -f "$image" "$image.rows"
truncate -s "${mib}M" "$image"
mkntfs --force --quiet --fast --sector-size "$sector" --cluster-size "$cluster" \
  --label fixture "$image"

# The filler runs in a private mount namespace. ntfs-3g stays in the
# foreground of a background job so that its last writes are waited for.
unshare --mount --propagation private sh -eu -c '
  image="$1" kind="$2" files="$3" here="$4"
  mount_point="$(mktemp -d)"
  # Mounts the image ($1: extra options), waiting until it is there.
  mount_image() {
    ntfs-3g -o "no_detach,streams_interface=xattr$1" "$image" "$mount_point" &
    daemon=$!
    for _ in $(seq 100); do
      mountpoint -q "$mount_point" && return 0
      sleep 0.1
    done
    echo "ntfs-3g could not mount the image here" >&2
    kill "$daemon" 2>/dev/null || true
    rmdir "$mount_point"
    exit 77
  }
  unmount_image() {
    umount "$mount_point"
    wait "$daemon"
  }
  mount_image ""
  python3 "$here/ntfs_fixture.py" fill "$kind" "$mount_point" "$files"
  unmount_image
  # The rows come from a fresh mount: the kernel keeps what it learnt of an
  # entry for a moment, and a file the filler turned into a link would
  # still look like the plain file it was.
  mount_image ",ro"
  python3 "$here/ntfs_fixture.py" rows "$mount_point" > "$image.rows"
  unmount_image
  rmdir "$mount_point"
' sh "$image" "$kind" "$files" "$here"
echo "$image: $(wc -l < "$image.rows") rows" >&2
