# The entity records, generated from the business tables' definition
# (bridge/tables.def) into the build tree and compiled into app_native
# (included from app/native/CMakeLists.txt).
list(GET TOVRA_TABLES_DEFINITION 0 ENTITIES_DEFINITION)
set(ENTITIES_GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/entities/gen_entities.py)
set(ENTITIES_GENERATED_DIR ${PROJECT_BINARY_DIR}/app/native/entities)
set(ENTITIES_GENERATED ${ENTITIES_GENERATED_DIR}/entities.g.h ${ENTITIES_GENERATED_DIR}/entities.g.cpp)
add_custom_command(
  OUTPUT ${ENTITIES_GENERATED_DIR}/generate.stamp
  BYPRODUCTS ${ENTITIES_GENERATED}
  COMMAND Python3::Interpreter ${ENTITIES_GENERATOR} ${ENTITIES_DEFINITION} ${ENTITIES_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ENTITIES_GENERATED_DIR}/generate.stamp
  DEPENDS ${TOVRA_TABLES_DEFINITION} ${ENTITIES_GENERATOR}
  COMMENT "Generating the entity records from tables.def"
  VERBATIM)
add_custom_target(entities_generated DEPENDS ${ENTITIES_GENERATED_DIR}/generate.stamp)
target_sources(app_native PRIVATE ${ENTITIES_GENERATED_DIR}/entities.g.cpp)
set_source_files_properties(${ENTITIES_GENERATED} PROPERTIES GENERATED TRUE)
add_dependencies(app_native entities_generated)
