// A loadable file that is no component: it lacks every export a component has.
extern "C" int brellixNotAComponent() {
    return 0;
}
