/* Holds two short functions; the second merely discards its argument. */
int third(void)
{
    undeclared_call();
    return also_missing + 1;
}

void third(int x) { (void)x; }
