# SPDX-License-Identifier: GPL-3.0-or-later
# wxWidgets through wx-config, as two imported targets:
#   wx::base  the non-GUI part (strings, conversions, config, files, XML)
#   wx::gui   everything the windowed code uses
# Headers come in as system includes so their warnings never fail our build.
find_program(WX_CONFIG wx-config REQUIRED)

function(kv_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs}
                  OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs}
                  OUTPUT_VARIABLE ldflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(ldflags UNIX_COMMAND "${ldflags}")
  set(includes)
  set(options)
  foreach(flag IN LISTS cflags)
    if(flag MATCHES "^-I(.*)")
      list(APPEND includes "${CMAKE_MATCH_1}")
    elseif(flag STREQUAL "-DwxUSE_GUI=0")
      # Dropped: it would travel with wx::base into every windowed library that
      # links a pure one and switch the GUI headers off there. Pure code stays
      # pure because its target links no GUI library.
    else()
      list(APPEND options "${flag}")
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_COMPILE_OPTIONS "${options}"
    INTERFACE_LINK_LIBRARIES "${ldflags}")
endfunction()

kv_wx_target(wx::base "base")
kv_wx_target(wx::gui "core,base,xrc,aui,html,adv,qa,xml,net")

find_program(WXRC wxrc)
