# The entity records, generated from entities.def into the build tree and
# compiled into app_native (included from app/native/CMakeLists.txt).
set(ENTITIES_DEFINITION ${CMAKE_CURRENT_SOURCE_DIR}/entities/entities.def)
set(ENTITIES_GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/entities/gen_entities.py)
set(ENTITIES_GENERATED_DIR ${PROJECT_BINARY_DIR}/app/native/entities)
set(ENTITIES_GENERATED ${ENTITIES_GENERATED_DIR}/entities.g.h ${ENTITIES_GENERATED_DIR}/entities.g.cpp)
add_custom_command(
  OUTPUT ${ENTITIES_GENERATED_DIR}/generate.stamp
  BYPRODUCTS ${ENTITIES_GENERATED}
  COMMAND Python3::Interpreter ${ENTITIES_GENERATOR} ${ENTITIES_DEFINITION} ${ENTITIES_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ENTITIES_GENERATED_DIR}/generate.stamp
  DEPENDS ${ENTITIES_DEFINITION} ${ENTITIES_GENERATOR}
  COMMENT "Generating the entity records from entities.def"
  VERBATIM)
add_custom_target(entities_generated DEPENDS ${ENTITIES_GENERATED_DIR}/generate.stamp)
target_sources(app_native PRIVATE ${ENTITIES_GENERATED_DIR}/entities.g.cpp)
set_source_files_properties(${ENTITIES_GENERATED} PROPERTIES GENERATED TRUE)
add_dependencies(app_native entities_generated)
