# Cross-builds KIRU for 64-bit ARM (the phones' processor) with Debian's cross toolchain
# (crossbuild-essential-arm64) and the arm64 libraries of Debian's archive installed beside
# the machine's own (dpkg --add-architecture arm64; tools/setup.sh: kiru_packages_arm64).
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# The tests run under qemu-user (CMAKE_CROSSCOMPILING_EMULATOR): ./test --arm64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# The arm64 libraries live in the machine's own multiarch folders (/usr/lib/aarch64-linux-gnu),
# so the root is / and CMake's multiarch search picks the aarch64 ones; programs are the host's.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libsdl2-mixer-dev:arm64 does not install beside the amd64 one (its fluidsynth headers pull
# in libjack-dev:arm64, which conflicts), so SDL2_mixer comes as its arm64 runtime library with
# the header of the amd64 -dev package (the same file on every architecture): cmake/arm64 says so.
set(SDL2_mixer_DIR ${CMAKE_CURRENT_LIST_DIR}/arm64 CACHE PATH "SDL2_mixer for arm64: runtime library and header")

# The loader of the arm64 libc (libc6:arm64) is at /lib/ld-linux-aarch64.so.1 and finds the
# arm64 libraries through the machine's ld.so.conf, so qemu needs no prefix of its own.
find_program(KIRU_QEMU_AARCH64 qemu-aarch64)
if(KIRU_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KIRU_QEMU_AARCH64})
endif()
