# Installs what building and testing KIRU needs from Debian's archive.
# Sourced by ./play and ./test; uses sudo when not root.
kiru_packages_build=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev nlohmann-json3-dev
  libcurl4-openssl-dev ca-certificates
  libegl1 libgl1-mesa-dri)
# The local server that plays the game's web peers in tests: Python's standard library and openssl;
# lintian checks the .deb; Xvfb gives the GLES2 renderer a window that can be resized.
kiru_packages_test=(googletest libgtest-dev python3 openssl lintian xvfb xauth)
# ./test --fuzz: clang with its libFuzzer and sanitizer runtimes.
kiru_packages_fuzz=(clang libclang-rt-14-dev)
# ./test --arm64: Debian's aarch64 cross toolchain, qemu-user to run what it builds, and the
# arm64 libraries beside the machine's own (kiru_add_arm64 adds the architecture first).
# libsdl2-mixer-dev:arm64 does not co-install (its fluidsynth headers want libjack-dev:arm64),
# so SDL2_mixer comes as its arm64 runtime with the header of the amd64 -dev package
# (cmake/arm64/SDL2_mixerConfig.cmake).
kiru_packages_arm64=(crossbuild-essential-arm64 qemu-user
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-2.0-0:arm64
  libcurl4-openssl-dev:arm64 libgtest-dev:arm64)
# bench/run: Python runs the measurements, callgrind counts the instructions of a stage.
kiru_packages_bench=(python3 valgrind)

kiru_install() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "kiru: installing ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "kiru: these Debian packages are missing and I cannot install them without root or sudo:" >&2
      echo "  ${missing[*]}" >&2
      echo "  install them with: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -q "${missing[@]}"; then
    "${sudo[@]}" apt-get -q update && "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -q "${missing[@]}" || {
      echo "kiru: could not install ${missing[*]}" >&2
      return 1
    }
  fi
}

# Lets dpkg take arm64 packages (Debian's archive serves them) and reads their lists once.
kiru_add_arm64() {
  dpkg --print-foreign-architectures | grep -qx arm64 && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "kiru: adding the arm64 architecture to dpkg"
  "${sudo[@]}" dpkg --add-architecture arm64 && "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 -q update
}

# Configures a build folder. The build type is left to what the folder was configured
# with (or CMAKE_BUILD_TYPE in the environment); a new folder gets RelWithDebInfo.
kiru_configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
}
