# The import of the older program's data fills the online-banking layer's import contexts.
cmake_language(DEFER CALL target_link_libraries brindor PUBLIC zentavo)
