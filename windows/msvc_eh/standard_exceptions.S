// SPDX-License-Identifier: MIT
// The records that make standard_exceptions.cpp's objects std::exception and
// std::bad_alloc to the Microsoft runtime: throw information with catchable types
// (what a catch matches), type descriptors (matched by their decorated names), and
// virtual tables preceded by their run-time type information (what typeid reads).
// The fields are offsets from the image base (.rva), as the compiler emits them.
//
// A third class, kelo::text_exception, derives from std::exception and holds its
// what() text, so that a copy of the object holds it too.
#include "windows/msvc_eh/text_exception_size.h"

// Type descriptors are writable: the host's runtime caches type_info::name() in the
// second word.
    .data
    .p2align 4
exception_type:
    .quad 0
    .quad 0
    .asciz ".?AVexception@std@@"
    .p2align 4
bad_alloc_type:
    .quad 0
    .quad 0
    .asciz ".?AVbad_alloc@std@@"
    .p2align 4
text_exception_type:
    .quad 0
    .quad 0
    .asciz ".?AVtext_exception@kelo@@"

    .section .rdata,"dr"

// Catchable types: properties, type, this-displacement (member, vbtable, vbase),
// size, copy constructor. 0x10 marks std::bad_alloc.
    .p2align 2
exception_catchable:
    .long 0
    .rva exception_type
    .long 0, -1, 0
    .long 24
    .rva kelo_msvc_exception_copy
bad_alloc_catchable:
    .long 0x10
    .rva bad_alloc_type
    .long 0, -1, 0
    .long 24
    .rva kelo_msvc_bad_alloc_copy
text_exception_catchable:
    .long 0
    .rva text_exception_type
    .long 0, -1, 0
    .long KELO_MSVC_EH_TEXT_EXCEPTION_SIZE
    .rva kelo_msvc_text_exception_copy

// The thrown type first, then its bases.
exception_catchables:
    .long 1
    .rva exception_catchable
bad_alloc_catchables:
    .long 2
    .rva bad_alloc_catchable
    .rva exception_catchable
text_exception_catchables:
    .long 2
    .rva text_exception_catchable
    .rva exception_catchable

// Throw information: attributes, destructor, forward-compatibility handler, catchables.
    .globl kelo_msvc_exception_throw_info
kelo_msvc_exception_throw_info:
    .long 0
    .rva kelo_msvc_exception_destructor
    .long 0
    .rva exception_catchables
    .globl kelo_msvc_bad_alloc_throw_info
kelo_msvc_bad_alloc_throw_info:
    .long 0
    .rva kelo_msvc_exception_destructor
    .long 0
    .rva bad_alloc_catchables
    .globl kelo_msvc_text_exception_throw_info
kelo_msvc_text_exception_throw_info:
    .long 0
    .rva kelo_msvc_exception_destructor
    .long 0
    .rva text_exception_catchables

// Class hierarchies: signature, attributes, number of classes, the class list; and
// each class: type, number of its bases, this-displacement, attributes (0x40: it has
// a hierarchy record), its hierarchy.
exception_hierarchy:
    .long 0, 0, 1
    .rva exception_classes
exception_classes:
    .rva exception_class
    .long 0
exception_class:
    .rva exception_type
    .long 0
    .long 0, -1, 0
    .long 0x40
    .rva exception_hierarchy
bad_alloc_hierarchy:
    .long 0, 0, 2
    .rva bad_alloc_classes
bad_alloc_classes:
    .rva bad_alloc_class
    .rva exception_class
    .long 0
bad_alloc_class:
    .rva bad_alloc_type
    .long 1
    .long 0, -1, 0
    .long 0x40
    .rva bad_alloc_hierarchy
text_exception_hierarchy:
    .long 0, 0, 2
    .rva text_exception_classes
text_exception_classes:
    .rva text_exception_class
    .rva exception_class
    .long 0
text_exception_class:
    .rva text_exception_type
    .long 1
    .long 0, -1, 0
    .long 0x40
    .rva text_exception_hierarchy

// Complete-object locators: signature 1 (image-relative), offset, constructor
// displacement offset, type, hierarchy, itself.
exception_locator:
    .long 1, 0, 0
    .rva exception_type
    .rva exception_hierarchy
    .rva exception_locator
bad_alloc_locator:
    .long 1, 0, 0
    .rva bad_alloc_type
    .rva bad_alloc_hierarchy
    .rva bad_alloc_locator
text_exception_locator:
    .long 1, 0, 0
    .rva text_exception_type
    .rva text_exception_hierarchy
    .rva text_exception_locator

// Virtual tables: the locator just before slot 0; the destructor, then what().
    .p2align 3
    .quad exception_locator
    .globl kelo_msvc_exception_vftable
kelo_msvc_exception_vftable:
    .quad kelo_msvc_exception_deleting_destructor
    .quad kelo_msvc_exception_what
    .quad bad_alloc_locator
    .globl kelo_msvc_bad_alloc_vftable
kelo_msvc_bad_alloc_vftable:
    .quad kelo_msvc_exception_deleting_destructor
    .quad kelo_msvc_exception_what
    .quad text_exception_locator
    .globl kelo_msvc_text_exception_vftable
kelo_msvc_text_exception_vftable:
    .quad kelo_msvc_exception_deleting_destructor
    .quad kelo_msvc_exception_what
