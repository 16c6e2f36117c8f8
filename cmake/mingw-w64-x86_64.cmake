# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# The -posix compilers: the -win32 ones have no std::thread or std::mutex.
#
#   cmake -S . -B build-windows -G Ninja \
#       -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VX30_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VX30_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VX30_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VX30_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VX30_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run on machines without MinGW's runtime DLLs: libstdc++,
# libgcc and winpthreads are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
