# Shared by scripts/run and scripts/test: the Debian packages the project lists, and the
# configure-and-build step. Sourced from the repository root.

# Installs what scripts/packages/*.txt lists and the machine lacks: with apt-get as root,
# otherwise by telling the exact command and stopping.
ensure_packages() {
  local wanted missing=() package
  wanted=$(sed 's/#.*//' scripts/packages/*.txt | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
  for package in $wanted; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing. Install them, then run this again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Another apt-get (an unattended upgrade, a second run) may hold the lock: wait for it.
  local wait_for_lock=(-o DPkg::Lock::Timeout=600)
  apt-get "${wait_for_lock[@]}" update -q
  apt-get "${wait_for_lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR [cmake options…] [-- build options…]
configure_and_build() {
  local dir=$1 configure=() build=()
  shift
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  build=("$@")
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log" >&2; return 1; }
  cmake --build "$dir" -j "$(nproc)" "${build[@]}"
}
