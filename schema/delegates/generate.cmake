# Delegate bridge: the registration lists of schema/delegates/*.txt become
# boot/LaunchDelegates.gen.{h,cpp} (LaunchRegister::Register, LaunchRegisterqz::Register,
# farsail::boot::RegisterCoreDelegates). The generator checks the lists; see generate.py.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB farsail_delegate_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
list(SORT farsail_delegate_lists)
set(farsail_delegate_out
  ${CMAKE_BINARY_DIR}/generated/boot/LaunchDelegates.gen.h
  ${CMAKE_BINARY_DIR}/generated/boot/LaunchDelegates.gen.cpp)
add_custom_command(
  OUTPUT ${farsail_delegate_out}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/generate.py ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/generated
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/generate.py ${CMAKE_SOURCE_DIR}/schema/genutil.py ${farsail_delegate_lists}
  COMMENT "Generating the delegate bridge registrations"
  VERBATIM)
add_custom_target(farsail_delegates_gen DEPENDS ${farsail_delegate_out})
farsail_add_generated(farsail_delegates_gen ${CMAKE_BINARY_DIR}/generated/boot/LaunchDelegates.gen.cpp)
