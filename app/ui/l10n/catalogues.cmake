# The text catalogues: catalogue_<lang>.json turned into C++ by
# generate_catalogues.py at build time. Included from app/ui/CMakeLists.txt.
set(L10N_DIR ${CMAKE_CURRENT_LIST_DIR})
set(L10N_GENERATED_DIR ${PROJECT_BINARY_DIR}/app/ui/l10n)
set(L10N_CATALOGUES ${L10N_DIR}/catalogue_en.json ${L10N_DIR}/catalogue_sw.json)
set(L10N_OUTPUTS
  ${L10N_GENERATED_DIR}/tovra_localizations_generated.h
  ${L10N_GENERATED_DIR}/catalogue_en.cpp
  ${L10N_GENERATED_DIR}/catalogue_sw.cpp)
# The generator rewrites only changed files; the stamp tells Ninja it ran.
add_custom_command(
  OUTPUT ${L10N_GENERATED_DIR}/generate.stamp
  BYPRODUCTS ${L10N_OUTPUTS}
  COMMAND Python3::Interpreter ${L10N_DIR}/generate_catalogues.py ${L10N_GENERATED_DIR} ${L10N_CATALOGUES}
  COMMAND ${CMAKE_COMMAND} -E touch ${L10N_GENERATED_DIR}/generate.stamp
  DEPENDS ${L10N_CATALOGUES} ${L10N_DIR}/generate_catalogues.py
  COMMENT "Generating the text catalogues"
  VERBATIM)
add_custom_target(app_ui_catalogues DEPENDS ${L10N_GENERATED_DIR}/generate.stamp)
target_sources(app_ui PRIVATE ${L10N_OUTPUTS})
add_dependencies(app_ui app_ui_catalogues)
if(TOVRA_BUILD_TESTS)
  add_test(NAME app_ui_l10n_generator_test
    COMMAND Python3::Interpreter ${L10N_DIR}/generate_catalogues_test.py)
endif()
