# Compile settings shared by every Tarvo target, gathered in one INTERFACE
# target so that no subsystem sets flags of its own.
add_library(tarvo_compile INTERFACE)
add_library(tarvo::compile ALIAS tarvo_compile)
target_include_directories(tarvo_compile INTERFACE ${PROJECT_SOURCE_DIR})
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # The doubles in a drawing are part of its bytes: no fused multiply-add, no
  # fast-math, so every build writes the same file.
  target_compile_options(tarvo_compile INTERFACE -Wall -Wextra -ffp-contract=off)
endif()
if(TARVO_SANITIZE)
  target_compile_options(tarvo_compile INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tarvo_compile INTERFACE -fsanitize=address,undefined)
endif()
