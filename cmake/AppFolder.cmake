# Prepares the application folder: sample data made by our own tools, components registered.
add_custom_target(app_folder)
