# The catalog tables: data/i18n/*.txt checked and turned into C++ by scripts/gen_catalog.py.
option(GLIMMERPINE_STRICT_CATALOG "Require every text of every language in the catalog" ON)

file(GLOB catalog_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/i18n/*.txt)
set(catalog_out ${CMAKE_BINARY_DIR}/generated)
set(catalog_strict "")
if(GLIMMERPINE_STRICT_CATALOG)
  set(catalog_strict --strict)
endif()
add_custom_command(
  OUTPUT ${catalog_out}/i18n_data.h ${catalog_out}/i18n_data.cpp
  COMMAND ${GLIMMERPINE_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/gen_catalog.py ${catalog_strict}
          ${CMAKE_SOURCE_DIR}/data/i18n ${catalog_out}
  # The folder too, so that removing a language file also re-runs it.
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_catalog.py ${CMAKE_SOURCE_DIR}/data/i18n ${catalog_sources}
  COMMENT "Checking the catalog and writing its tables"
  VERBATIM)
target_sources(glimmer PRIVATE ${catalog_out}/i18n_data.cpp ${catalog_out}/i18n_data.h)
