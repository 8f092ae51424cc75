// Placed first on the include path of every data library: a widget header included there stops
// the build here. Data modules stay free of Qt Widgets so that `tarvo` and headless tests can use
// them; screens belong in the folder's screens library.
#error "Qt Widgets header included in a data library: move the code to the screens library"
