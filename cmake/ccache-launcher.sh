#!/bin/sh
# ccache-launcher.sh <ccache> <compiler> <arguments...>: the compiler launcher when ccache is
# there. The precompiled headers reach ccache as GCC's "-include" of the header, which
# ccache caches only when told that the header's macros and __DATE__ and __TIME__ do not
# decide the result. And when the header itself is compiled, ccache takes a .gch already
# lying at the output's place for one that the compile uses, and hashes it; GCC never writes
# the same .gch twice, so that compile, and every file using its output, would then miss the
# cache for good. So the old output goes first.
prev=
for arg; do
  [ "$prev" = -o ] && case $arg in *.gch) rm -f "$arg" ;; esac
  prev=$arg
done
ccache=$1
shift
CCACHE_SLOPPINESS=pch_defines,time_macros exec "$ccache" "$@"
