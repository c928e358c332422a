/* A lone token without a declaration, so this source cannot compile. */
x
