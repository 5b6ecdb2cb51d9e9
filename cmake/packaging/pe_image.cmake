# SPDX-License-Identifier: MIT
# The two fields of a Windows PE image that an Authenticode signature touches besides
# the signature itself: the image's size, which a signature starts at a multiple of 8,
# and the PE checksum in the optional header. For CMake scripts.

# pe_checksum_offset(<out> <file>)
# <out>: where the PE checksum lies in <file>, 64 bytes into the optional header for
# PE32 and PE32+ alike; fails unless <file> is a PE image.
function(pe_checksum_offset out file)
    file(READ "${file}" dos_magic LIMIT 2 HEX)
    file(READ "${file}" pe_offset OFFSET 60 LIMIT 4 HEX)
    string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" pe_offset "${pe_offset}")
    math(EXPR pe_offset "${pe_offset}")
    file(READ "${file}" signature OFFSET ${pe_offset} LIMIT 4 HEX)
    if(NOT dos_magic STREQUAL "4d5a" OR NOT signature STREQUAL "50450000")
        message(FATAL_ERROR "${file} is not a PE image")
    endif()
    # The signature "PE\0\0", then the 20 bytes of the COFF file header.
    math(EXPR offset "${pe_offset} + 4 + 20 + 64")
    set(${out} ${offset} PARENT_SCOPE)
endfunction()

# pe_checksum(<out> <file>)
# <out>: the PE checksum of <file> (of an even size), as Windows computes it, in the
# little-endian hex digits of the field: the 16-bit words of the file, the checksum
# field taken as 0, added with their carries folded back in, plus the file's size.
function(pe_checksum out file)
    pe_checksum_offset(offset "${file}")
    file(SIZE "${file}" size)
    math(EXPR odd "${size} % 2")
    if(odd)
        message(FATAL_ERROR "${file} has an odd size; pad it first")
    endif()
    file(READ "${file}" hex HEX)
    math(EXPR field "${offset} * 2")
    math(EXPR after "${field} + 8")
    string(SUBSTRING "${hex}" 0 ${field} before)
    string(SUBSTRING "${hex}" ${after} -1 rest)
    set(hex "${before}00000000${rest}")
    # Each math(EXPR) adds up a part of the words, little-endian: "+0x<high><low>".
    string(LENGTH "${hex}" length)
    set(part_length 65536)
    set(sum 0)
    foreach(start RANGE 0 ${length} ${part_length})
        string(SUBSTRING "${hex}" ${start} ${part_length} part)
        string(REGEX REPLACE "(..)(..)" "+0x\\2\\1" part "${part}")
        math(EXPR sum "${sum}${part}")
    endforeach()
    while(sum GREATER 65535)
        math(EXPR sum "(${sum} & 0xffff) + (${sum} >> 16)")
    endwhile()
    math(EXPR sum "${sum} + ${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" sum "${sum}")
    string(LENGTH "${sum}" digits)
    math(EXPR zeros "8 - ${digits}")
    string(REPEAT "0" ${zeros} leading)
    string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" sum "${leading}${sum}")
    set(${out} "${sum}" PARENT_SCOPE)
endfunction()

# pe_prepare_for_signature(<file>)
# Rounds the size of <file> up to a multiple of 8 with zeros, and writes its PE
# checksum. `osslsigncode remove-signature` leaves an image so, padding and checksum
# both: an unsigned image prepared this way is what removing a signature gives back.
# A prepared image is left as it is.
function(pe_prepare_for_signature file)
    pe_checksum_offset(offset "${file}")
    file(SIZE "${file}" size)
    math(EXPR padded "(${size} + 7) / 8 * 8")
    if(padded GREATER size)
        execute_process(COMMAND truncate -s ${padded} "${file}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
    pe_checksum(checksum "${file}")
    file(READ "${file}" written OFFSET ${offset} LIMIT 4 HEX)
    if(NOT written STREQUAL checksum)
        string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${checksum}")
        execute_process(COMMAND printf "${bytes}"
                        COMMAND dd "of=${file}" bs=1 seek=${offset} count=4 conv=notrunc
                                status=none
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endfunction()
