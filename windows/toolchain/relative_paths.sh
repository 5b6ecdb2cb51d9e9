#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a compiler with every path below the source or the build folder made relative to
# the build folder, where the build runs it:
#
#   relative_paths.sh SOURCE_DIR SOURCE_FROM_BUILD BUILD_DIR COMPILER [ARG...]
#
# SOURCE_DIR/x becomes SOURCE_FROM_BUILD/x (../../x from build/<preset>), BUILD_DIR/x
# becomes ./x. clang records its whole command line in CodeView (LF_BUILDINFO), which
# lld keeps in the PDB, whose GUID is a hash of its contents and is named in the binary:
# an absolute folder there would make each build folder's binaries differ.
set -eu
source_dir=$1
source_from_build=$2
build_dir=$3
shift 3
arguments=()
for argument in "$@"; do
    # A macro's value is the program's text, and stays as it is.
    if [[ $argument == -D* ]]; then
        arguments+=("$argument")
        continue
    fi
    # The build folder first: it may lie inside the source folder.
    argument=${argument//"$build_dir/"/./}
    [[ $argument == *"$build_dir" ]] && argument="${argument%"$build_dir"}."
    argument=${argument//"$source_dir/"/"$source_from_build/"}
    [[ $argument == *"$source_dir" ]] && argument="${argument%"$source_dir"}$source_from_build"
    arguments+=("$argument")
done
exec "${arguments[@]}"
