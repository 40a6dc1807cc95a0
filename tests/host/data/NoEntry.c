/* A shared library that is no plug-in: it has no REALPluginMain. */
int zkvNotAPlugin(void) { return 0; }
