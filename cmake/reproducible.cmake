# What ships is the same bytes from any folder: the compilers write the
# sources' paths (in debug information, in __FILE__) relative to the top of
# the sources, never where this checkout happens to lie. Each compiler the
# downloads come from takes the same flag (g++ native and cross, mingw, the
# DOS compiler and assembler, clang for the web); the resource compiler
# writes no paths.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>")
